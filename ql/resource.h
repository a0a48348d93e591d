// Resource and command identifiers of QL, shared by the code and ql/res/ql.rc.
#pragma once

#define IDS_APP_TITLE 103
#define IDI_QUELLON 107
#define IDI_SMALL 108
#define IDB_LOGO 129
#define IDB_BANNER 130
#define IDM_QUELLON 131

#define IDC_OK_BUTTON 1024
#define IDC_EXIT_BUTTON 1026
#define IDC_HELP_BUTTON 1027

#define IDM_SHOW 32771
#define IDM_HIDE 32772
#define IDM_EXIT 32773
