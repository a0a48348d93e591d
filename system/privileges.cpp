#include "system/privileges.h"

#include "base/token_privilege.h"
#include "system/entry_points.h"

DWORD EnableTokenPrivilege(const std::string& privilege) {
  // Bound by name so that a token without the privilege can be shown where every token holds it.
  auto adjust = BindEntry<TAdjustPrivilegesEntry>("advapi32", "AdjustTokenPrivileges");
  if (adjust == nullptr) return ERROR_PROC_NOT_FOUND;
  DWORD error = ERROR_SUCCESS;
  EnableOwnPrivilege(privilege.c_str(), &error, adjust);
  return error;
}
