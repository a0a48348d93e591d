#pragma once
// The columns the tests look at, found by caption in the one column table.

#include "resume/suspended_columns.h"

inline const int FieldProcess = ColumnIndex("Process");
inline const int FieldCpuNow = ColumnIndex("CPU now");
inline const int FieldWindow = ColumnIndex("Window");
inline const int FieldProduct = ColumnIndex("Product");
inline const int FieldState = ColumnIndex("State");
inline const int FieldCpuTime = ColumnIndex("CPU time");
inline const int FieldMemUsage = ColumnIndex("Mem usage");
inline const int FieldVmSize = ColumnIndex("VM size");
inline const int FieldDescription = ColumnIndex("Description");
inline const int FieldCompany = ColumnIndex("Company");
inline const int FieldPid = ColumnIndex("PID");
inline const int FieldPath = ColumnIndex("Path");
