// Release number of Quellon, shared by the programs' version resources and
// the release scripts (scripts/dist reads QUELLON_VERSION_TEXT from here).
#pragma once

#define QUELLON_VERSION_TEXT "1.01"
#define QUELLON_BUILD_TEXT "101.31216"
#define QUELLON_FILE_VERSION 1, 1, 101, 31216
