#pragma once
// The settings store: one key opened per run, typed values in it.

#include <windows.h>

#include <string>

#include "base/unique_handle.h"

// The settings key; empty before OpenSettings and after CloseSettings or a failed open.
extern TRegKey SettingsKey;

// Opens or creates root\path (no 64-bit view flag) into SettingsKey; false on failure.
bool OpenSettings(HKEY root, const std::string& path);
// Closes SettingsKey when it is open.
void CloseSettings();

// Writes `value` as a 4-byte REG_DWORD; false on failure.
bool PutIntSetting(const std::string& name, DWORD value);
// PutIntSetting with 1 or 0.
bool PutBoolSetting(const std::string& name, bool value);
// Writes `text` as REG_SZ of length + 1 bytes; false on failure.
bool PutStrSetting(const std::string& name, const std::string& text);
// Reads a REG_DWORD of exactly 4 bytes (base/registry_dword.h); false (value untouched) otherwise.
bool GetIntSetting(const std::string& name, DWORD& value);
// `value` := (the number read == 1) when GetIntSetting succeeds; false (untouched) otherwise.
bool GetBoolSetting(const std::string& name, bool& value);
