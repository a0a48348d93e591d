// Resource identifiers of RESUME.EXE, shared by the code and res/resume.rc.
#pragma once

#define IDB_RESUME_LOGO 101

#define RESUME_VERSION_TEXT "1.01 build 101.31216"
#define RESUME_VERSION_NUMBERS 1, 1, 101, 31216
#define RESUME_COMPANY "Corvanti Sp"
