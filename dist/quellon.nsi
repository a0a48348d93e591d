; Quellon's Windows installer. Built by dist/build-installer, which defines:
;   STUB          x86 (the shipped installer, which starts on every Windows) or
;                 amd64 (the same installer for a 64-bit-only Windows such as wine64)
;   STAGE_I686    the i686 release folder: QL.exe, RESUME.EXE, quellon.chm,
;                 README.txt, LICENSE.txt
;   STAGE_X86_64  the x86_64 release folder, laid out the same
;   OUTFILE       the installer to write
;   VERSION       the release number, e.g. 1.01
;   WINDOWS_KIND  optional, 32 or 64: install that kind's programs whatever
;                 Windows runs the installer (lets a test take either branch)
;   ACCESS_LIST_NOTE  optional, tests only: a file to which the installer adds
;                 "<folder>|<access list>|<result>" for each folder whose access
;                 list it sets (Wine keeps none to read back)
; On x64 Windows (Vista and later, the oldest the x86_64 programs claim) it
; installs the x86_64 programs into the native Program Files folder and keeps
; its registry entries in the 64-bit view; everywhere else (32-bit Windows,
; XP x64, and ARM64 Windows, which runs i686 programs on every version but
; x86_64 ones only from Windows 11 on) the i686 programs into Program Files. Both programs and the help file go side by side into one
; folder, with a Start menu folder and a scheduled log-on task, and QL is
; started once through the signed-in user's shell (QL writes its own log-on
; entry and asks for elevation itself). A folder outside Program Files gets an
; access list on which only Administrators and SYSTEM may write. Files of a
; general name that another program put into a shared folder are kept, and the
; uninstaller removes only the files the install wrote, by the list it kept. An install of the i686 build
; in "Program Files (x86)" on x64 Windows is removed first, so one Quellon
; remains. The uninstaller undoes all of it, including QL's log-on entry and
; its settings key.

!ifndef STUB | STAGE_I686 | STAGE_X86_64 | OUTFILE | VERSION
  !error "define STUB, STAGE_I686, STAGE_X86_64, OUTFILE and VERSION (see dist/build-installer)"
!endif
!ifdef WINDOWS_KIND
  !if "${WINDOWS_KIND}" != 32
  !if "${WINDOWS_KIND}" != 64
    !error "WINDOWS_KIND is 32 or 64"
  !endif
  !endif
!endif

Target ${STUB}-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"
!include "x64.nsh"
!include "WinVer.nsh"

!define PRODUCT "Quellon"
!define HOST_CLASS "Quellon"                ; window class of QL's information window
!define HOST_EXIT_COMMAND 1026              ; QL's Exit button
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define SETTINGS_PARENT "Software\Corvanti Sp"
!define SETTINGS_KEY "${SETTINGS_PARENT}\Quellon"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quellon"
!define WINDOWS_KEY "Software\Microsoft\Windows\CurrentVersion"  ; ProgramFilesDir and friends
!define TASK_NAME "Quellon"
!define TASK_FILE "quellon-task.xml"
!define UNINSTALLER "uninstall.exe"
; The uninstaller's name where another program's uninstall.exe is in the folder.
!define OWN_UNINSTALLER "uninstall-quellon.exe"
; Owner Administrators; full control for Administrators (S-1-5-32-544) and
; SYSTEM (S-1-5-18), read and execute for Users (S-1-5-32-545); nothing
; inherited from the parent. SIDs, not the names Windows translates.
!define GUARDED_FOLDER_SDDL "O:BAD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; No InstallDir: the folder depends on the kind of Windows and is chosen in
; .onInit, where an empty $INSTDIR means that no /D= was given.
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "Quellon developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) Quellon developers, MIT licence"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_TEXT "${PRODUCT} has been installed; once started, its icon is in the notification area.$\r$\n$\r$\nIn an emergency press Alt+Ctrl+Win+Home."
; Both as the signed-in user, not with the installer's rights (StartAsUser).
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"
!define MUI_FINISHPAGE_RUN_FUNCTION StartHostAsUser
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the help"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION ShowHelpAsUser
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE_I686}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; "64" where the x86_64 programs are installed and the registry entries live
; in the 64-bit view, else "32".
Var WindowsKind
; File lists "|name|name|": what the last install into this folder wrote (read
; before this one writes) and what this one writes, kept in the uninstall entry
; (HKLM, which only administrators may change) as "InstalledFiles".
Var PreviousFiles
Var InstalledFiles
Var UninstallerName

; ListHolds: with a list and a name pushed (in that order), pushes 1 when the
; list "|a|b|" holds the name (any letter case), else "".
!macro LIST_HOLDS prefix
Function ${prefix}ListHolds
  Exch $0   ; name
  Exch
  Exch $1   ; list
  Push $2
  Push $3
  Push $4
  Push $5
  StrCpy $2 "|$0|"
  StrLen $3 $2
  StrCpy $4 0
  StrCpy $0 ""
  ${Do}
    StrCpy $5 $1 $3 $4
    ${If} $5 == ""
      ${ExitDo}
    ${ElseIf} $5 == $2
      StrCpy $0 1
      ${ExitDo}
    ${EndIf}
    IntOp $4 $4 + 1
  ${Loop}
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro LIST_HOLDS ""
!insertmacro LIST_HOLDS "un."

!macro SELECT_WINDOWS_KIND prefix
Function ${prefix}SelectWindowsKind
  !ifdef WINDOWS_KIND
    StrCpy $WindowsKind ${WINDOWS_KIND}
  !else
    ; Not ${RunningX64}: that holds on ARM64 Windows too, where x86_64
    ; programs start only from Windows 11 on. XP x64 runs the i686 ones.
    ${If} ${IsNativeAMD64}
    ${AndIf} ${AtLeastWinVista}
      StrCpy $WindowsKind 64
    ${Else}
      StrCpy $WindowsKind 32
    ${EndIf}
  !endif
  ${If} $WindowsKind == 64
    SetRegView 64
  ${EndIf}
FunctionEnd
!macroend
!insertmacro SELECT_WINDOWS_KIND ""
!insertmacro SELECT_WINDOWS_KIND "un."

; DELETE_QUELLON_FILES FOLDER: removes what an install put into FOLDER, file by
; file, and the folder only when nothing else is left in it.
!macro DELETE_QUELLON_FILES folder
  Delete "${folder}\QL.exe"
  Delete "${folder}\RESUME.EXE"
  Delete "${folder}\quellon.chm"
  Delete "${folder}\README.txt"
  Delete "${folder}\LICENSE.txt"
  Delete "${folder}\${TASK_FILE}"
  Delete "${folder}\uninstall.exe"
  RMDir "${folder}"
!macroend

; Pushes the Program Files folder of this kind of Windows. On x64 Windows it is
; read from the 64-bit view, whatever the installer's own bitness makes of
; $PROGRAMFILES and its kin.
Function ProgramFilesFolder
  Push $0
  StrCpy $0 ""
  ${If} $WindowsKind == 64
    ReadRegStr $0 HKLM "${WINDOWS_KEY}" "ProgramFilesDir"
    ${If} $0 == ""
      StrCpy $0 $PROGRAMFILES64
    ${EndIf}
  ${Else}
    StrCpy $0 $PROGRAMFILES
  ${EndIf}
  Exch $0
FunctionEnd

Function .onInit
  Call SelectWindowsKind
  ${If} $INSTDIR == ""
    ; An earlier install of this kind keeps its folder.
    ReadRegStr $INSTDIR HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $INSTDIR == ""
      Call ProgramFilesFolder
      Pop $0
      StrCpy $INSTDIR "$0\${PRODUCT}"
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  Call un.SelectWindowsKind
FunctionEnd

; Ends a running QL: asks its window to exit (its Exit command), then waits
; for the process; a host that does not react within 5 s (it is blocked while
; the emergency window runs) is terminated, so its files can be replaced.
!macro END_RUNNING_HOST prefix
Function ${prefix}EndRunningHost
  Push $0
  Push $1
  Push $2
  Push $3
  FindWindow $0 "${HOST_CLASS}" ""
  ${If} $0 <> 0
    DetailPrint "Ending the running Quellon"
    StrCpy $1 0
    System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r1) i'
    ; SYNCHRONIZE | PROCESS_TERMINATE
    System::Call 'kernel32::OpenProcess(i 0x00100001, i 0, i r1) p .r2'
    SendMessage $0 ${WM_COMMAND} ${HOST_EXIT_COMMAND} 0 $3 /TIMEOUT=5000
    ${If} $2 P<> 0
      System::Call 'kernel32::WaitForSingleObject(p r2, i 5000) i .r3'
      ${If} $3 <> 0
        System::Call 'kernel32::TerminateProcess(p r2, i 1) i'
        System::Call 'kernel32::WaitForSingleObject(p r2, i 5000) i'
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p r2) i'
    ${EndIf}
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro END_RUNNING_HOST ""
!insertmacro END_RUNNING_HOST "un."

; XmlEscape: replaces & < > " ' in the string on the stack with entities, so
; that a folder or user name cannot change the task definition.
Function XmlEscape
  Exch $0   ; input
  Push $1   ; result
  Push $2   ; index
  Push $3   ; character
  StrCpy $1 ""
  StrCpy $2 0
  ${Do}
    StrCpy $3 $0 1 $2
    ${If} $3 == ""
      ${ExitDo}
    ${EndIf}
    ${Select} $3
    ${Case} "&"
      StrCpy $3 "&amp;"
    ${Case} "<"
      StrCpy $3 "&lt;"
    ${Case} ">"
      StrCpy $3 "&gt;"
    ${Case} '"'
      StrCpy $3 "&quot;"
    ${Case} "'"
      StrCpy $3 "&apos;"
    ${EndSelect}
    StrCpy $1 "$1$3"
    IntOp $2 $2 + 1
  ${Loop}
  StrCpy $0 $1
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Windows does not start programs that require elevation from the Run key
; while User Account Control is on, so the installing user's log-on start of
; QL is a scheduled task with the highest run level.
Function RegisterLogonTask
  ReadEnvStr $0 "USERNAME"
  ReadEnvStr $1 "USERDOMAIN"
  ${If} $1 != ""
    StrCpy $0 "$1\$0"
  ${EndIf}
  Push $0
  Call XmlEscape
  Pop $0
  Push "$INSTDIR\QL.exe"
  Call XmlEscape
  Pop $1
  Push "$INSTDIR"
  Call XmlEscape
  Pop $2

  Delete "$INSTDIR\${TASK_FILE}"
  FileOpen $3 "$INSTDIR\${TASK_FILE}" w
  FileWriteUTF16LE /BOM $3 '<?xml version="1.0" encoding="UTF-16"?>$\r$\n'
  FileWriteUTF16LE $3 '<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">$\r$\n'
  FileWriteUTF16LE $3 '  <RegistrationInfo>$\r$\n'
  FileWriteUTF16LE $3 '    <Author>$0</Author>$\r$\n'
  FileWriteUTF16LE $3 '    <Description>Starts the Quellon emergency task manager at log-on.</Description>$\r$\n'
  FileWriteUTF16LE $3 '  </RegistrationInfo>$\r$\n'
  FileWriteUTF16LE $3 '  <Triggers>$\r$\n'
  FileWriteUTF16LE $3 '    <LogonTrigger>$\r$\n'
  FileWriteUTF16LE $3 '      <Enabled>true</Enabled>$\r$\n'
  FileWriteUTF16LE $3 '      <UserId>$0</UserId>$\r$\n'
  FileWriteUTF16LE $3 '    </LogonTrigger>$\r$\n'
  FileWriteUTF16LE $3 '  </Triggers>$\r$\n'
  FileWriteUTF16LE $3 '  <Principals>$\r$\n'
  FileWriteUTF16LE $3 '    <Principal id="Author">$\r$\n'
  FileWriteUTF16LE $3 '      <UserId>$0</UserId>$\r$\n'
  FileWriteUTF16LE $3 '      <LogonType>InteractiveToken</LogonType>$\r$\n'
  FileWriteUTF16LE $3 '      <RunLevel>HighestAvailable</RunLevel>$\r$\n'
  FileWriteUTF16LE $3 '    </Principal>$\r$\n'
  FileWriteUTF16LE $3 '  </Principals>$\r$\n'
  FileWriteUTF16LE $3 '  <Settings>$\r$\n'
  FileWriteUTF16LE $3 '    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>$\r$\n'
  FileWriteUTF16LE $3 '    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>$\r$\n'
  FileWriteUTF16LE $3 '    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>$\r$\n'
  FileWriteUTF16LE $3 '    <AllowHardTerminate>true</AllowHardTerminate>$\r$\n'
  FileWriteUTF16LE $3 '    <StartWhenAvailable>false</StartWhenAvailable>$\r$\n'
  FileWriteUTF16LE $3 '    <AllowStartOnDemand>true</AllowStartOnDemand>$\r$\n'
  FileWriteUTF16LE $3 '    <Enabled>true</Enabled>$\r$\n'
  FileWriteUTF16LE $3 '    <Hidden>false</Hidden>$\r$\n'
  FileWriteUTF16LE $3 '    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>$\r$\n'
  FileWriteUTF16LE $3 '    <Priority>4</Priority>$\r$\n'
  FileWriteUTF16LE $3 '  </Settings>$\r$\n'
  FileWriteUTF16LE $3 '  <Actions Context="Author">$\r$\n'
  FileWriteUTF16LE $3 '    <Exec>$\r$\n'
  FileWriteUTF16LE $3 '      <Command>"$1"</Command>$\r$\n'
  FileWriteUTF16LE $3 '      <Arguments>/splash</Arguments>$\r$\n'
  FileWriteUTF16LE $3 '      <WorkingDirectory>$2</WorkingDirectory>$\r$\n'
  FileWriteUTF16LE $3 '    </Exec>$\r$\n'
  FileWriteUTF16LE $3 '  </Actions>$\r$\n'
  FileWriteUTF16LE $3 '</Task>$\r$\n'
  FileClose $3

  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Create /TN "${TASK_NAME}" /XML "$INSTDIR\${TASK_FILE}" /F'
  Pop $0
  ${If} $0 != 0
    DetailPrint "Warning: the log-on task could not be registered ($0); QL's Run entry remains."
  ${EndIf}
FunctionEnd

; On x64 Windows: removes an install of the i686 build (an earlier release's
; installer put it into "Program Files (x86)" and its uninstall entry into the
; 32-bit view): its programs and files, its uninstall entry, its log-on task
; and a Run value that starts its QL.exe. Found by that uninstall entry, or
; without one by a QL.exe in "Program Files (x86)\Quellon".
Function RemoveInstallOf32BitBuild
  Push $0
  Push $1
  SetRegView 32
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${EndIf}
  SetRegView 64
  ${If} $0 == ""
    ReadRegStr $1 HKLM "${WINDOWS_KEY}" "ProgramFilesDir (x86)"
    ${If} $1 != ""
    ${AndIf} ${FileExists} "$1\${PRODUCT}\QL.exe"
      StrCpy $0 "$1\${PRODUCT}"
    ${EndIf}
  ${EndIf}
  ${If} $0 != ""
    DetailPrint "Removing the 32-bit Quellon from $0"
    !insertmacro DELETE_QUELLON_FILES "$0"
    nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Delete /TN "${TASK_NAME}" /F'
    Pop $1
    ReadRegStr $1 HKCU "${RUN_KEY}" "Quellon"
    ${If} $1 == '"$0\QL.exe" /splash'
      DeleteRegValue HKCU "${RUN_KEY}" "Quellon"
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; StartAsUser FILE: opens FILE (QL.exe, the help) through the signed-in
; user's shell: a new explorer.exe hands the request to the running one, so it
; starts with the user's rights, not the installer's (QL then asks for
; elevation itself). The standard plug-ins offer no other way.
!macro START_AS_USER file
  Exec '"$WINDIR\explorer.exe" "${file}"'
!macroend
Function StartHostAsUser
  !insertmacro START_AS_USER "$INSTDIR\QL.exe"
FunctionEnd
Function ShowHelpAsUser
  !insertmacro START_AS_USER "$INSTDIR\quellon.chm"
FunctionEnd

; Pushes 1 when $INSTDIR lies in a Program Files folder (whose access list
; already keeps users from writing), else "".
Function InsideProgramFiles
  Push $0
  Push $1
  Push $2
  Push $3
  Call ProgramFilesFolder
  Pop $0
  StrCpy $3 ""
  ${ForEach} $1 1 3 + 1
    ${If} $1 = 2
      StrCpy $0 $PROGRAMFILES32
    ${ElseIf} $1 = 3
      StrCpy $0 $PROGRAMFILES64
    ${EndIf}
    StrLen $2 "$0\"
    StrCpy $2 $INSTDIR $2
    ${If} $0 != ""
    ${AndIf} $2 == "$0\"
      StrCpy $3 1
    ${EndIf}
  ${Next}
  StrCpy $0 $3
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; A folder outside Program Files (/D=C:\Tools\Quellon) gets the access list of
; GUARDED_FOLDER_SDDL before anything is written into it: QL runs from there
; with the highest rights at every log-on, so whoever may write there could
; replace it or plant a library beside it. Any failure ends the install.
Function GuardInstallFolder
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Call InsideProgramFiles
  Pop $0
  ${If} $0 != 1
    DetailPrint "Only administrators may change $INSTDIR"
    StrCpy $0 0
    System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${GUARDED_FOLDER_SDDL}", i 1, *p .r1, p 0) i .r0'
    ${If} $0 <> 0
      System::Call 'advapi32::GetSecurityDescriptorOwner(p r1, *p .r2, *i .r4) i .r0'
      ${If} $0 <> 0
        System::Call 'advapi32::GetSecurityDescriptorDacl(p r1, *i .r4, *p .r3, *i .r4) i .r0'
      ${EndIf}
      ${If} $0 <> 0
        ; SE_FILE_OBJECT; OWNER | DACL | PROTECTED_DACL _SECURITY_INFORMATION
        System::Call 'advapi32::SetNamedSecurityInfoW(w "$INSTDIR", i 1, i 0x80000005, p r2, p 0, p r3, p 0) i .r0'
        !ifdef ACCESS_LIST_NOTE
          ; Tests only: Wine keeps no access list on files, so the call is noted.
          FileOpen $4 "${ACCESS_LIST_NOTE}" a
          FileSeek $4 0 END
          FileWrite $4 "$INSTDIR|${GUARDED_FOLDER_SDDL}|$0$\r$\n"
          FileClose $4
        !endif
        ${If} $0 = 0
          StrCpy $0 1
        ${Else}
          StrCpy $0 0
        ${EndIf}
      ${EndIf}
      System::Call 'kernel32::LocalFree(p r1) p'
    ${EndIf}
    ${If} $0 = 0
      MessageBox MB_OK|MB_ICONSTOP "The access list of $INSTDIR could not be set, so other users could change the programs there. Choose another folder." /SD IDOK
      Abort
    ${EndIf}
  ${EndIf}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Pushed a file name, pushes 1 when the last install into $INSTDIR wrote it (an
; install of a release that kept no list wrote every name), else "".
Function PreviouslyInstalled
  Exch $0
  Push $1
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 != $INSTDIR
    StrCpy $0 ""
  ${ElseIf} $PreviousFiles == ""
    StrCpy $0 1
  ${Else}
    Push $PreviousFiles
    Push $0
    Call ListHolds
    Pop $0
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd

; INSTALL_FILE SOURCE NAME: writes a file of Quellon's own name afresh (a new
; file takes the folder's access list; an old one keeps its own) and lists it.
!macro INSTALL_FILE source name
  Delete "$INSTDIR\${name}"
  File "${source}\${name}"
  StrCpy $InstalledFiles "$InstalledFiles${name}|"
!macroend

; INSTALL_SHARED_FILE NAME: a file of a general name (README.txt) is written
; where there is none of that name, or where the last install wrote it; another
; program's file in a shared folder stays as it is, and off the list.
!macro INSTALL_SHARED_FILE name
  Push "${name}"
  Call PreviouslyInstalled
  Pop $0
  ${If} $0 == 1
  ${OrIfNot} ${FileExists} "$INSTDIR\${name}"
    !insertmacro INSTALL_FILE "${STAGE_I686}" "${name}"
  ${Else}
    DetailPrint "Kept ${name}, which another program put into $INSTDIR"
  ${EndIf}
!macroend

Section "Quellon" SecMain
  SectionIn RO
  Call EndRunningHost
  ${If} $WindowsKind == 64
    Call RemoveInstallOf32BitBuild
  ${EndIf}

  ReadRegStr $PreviousFiles HKLM "${UNINSTALL_KEY}" "InstalledFiles"
  StrCpy $InstalledFiles "|"
  SetOutPath "$INSTDIR"
  Call GuardInstallFolder
  ${If} $WindowsKind == 64
    DetailPrint "Installing the 64-bit programs"
    !insertmacro INSTALL_FILE "${STAGE_X86_64}" QL.exe
    !insertmacro INSTALL_FILE "${STAGE_X86_64}" RESUME.EXE
  ${Else}
    DetailPrint "Installing the 32-bit programs"
    !insertmacro INSTALL_FILE "${STAGE_I686}" QL.exe
    !insertmacro INSTALL_FILE "${STAGE_I686}" RESUME.EXE
  ${EndIf}
  !insertmacro INSTALL_FILE "${STAGE_I686}" quellon.chm
  !insertmacro INSTALL_SHARED_FILE README.txt
  !insertmacro INSTALL_SHARED_FILE LICENSE.txt
  StrCpy $UninstallerName "${UNINSTALLER}"
  Push "${UNINSTALLER}"
  Call PreviouslyInstalled
  Pop $0
  ${If} $0 != 1
  ${AndIf} ${FileExists} "$INSTDIR\${UNINSTALLER}"
    StrCpy $UninstallerName "${OWN_UNINSTALLER}"
  ${EndIf}
  Delete "$INSTDIR\$UninstallerName"
  WriteUninstaller "$INSTDIR\$UninstallerName"
  StrCpy $InstalledFiles "$InstalledFiles$UninstallerName|${TASK_FILE}|"

  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\QL.exe" "" "$INSTDIR\QL.exe" 0
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} Help.lnk" "$INSTDIR\quellon.chm"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\$UninstallerName"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} Emergency Task Manager"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\QL.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Quellon developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\$UninstallerName"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\$UninstallerName" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstalledFiles" $InstalledFiles
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; QL stores its window handle only in an existing settings key (resume's
  ; first start creates it); creating it here lets a second start of QL
  ; reach the first from the very first run on.
  WriteRegStr HKCU "${SETTINGS_KEY}" "" ""
  DeleteRegValue HKCU "${SETTINGS_KEY}" ""

  Call RegisterLogonTask

  ; QL writes its own log-on entry. The finish page starts it where there is
  ; one; a silent install starts it here, in the same way.
  ${If} ${Silent}
    Call StartHostAsUser
  ${EndIf}
SectionEnd

; DELETE_IF_LISTED LIST NAME: deletes NAME from $INSTDIR when LIST holds it.
; Only these fixed names are ever deleted, whatever the list says.
!macro DELETE_IF_LISTED list name
  Push "${list}"
  Push "${name}"
  Call un.ListHolds
  Pop $0
  ${If} $0 == 1
    Delete "$INSTDIR\${name}"
  ${EndIf}
!macroend

Section "Uninstall"
  Call un.EndRunningHost

  ; A crashed emergency window may have left the shell policies switched on;
  ; their saved values live in the settings key that is removed below.
  ReadRegDWORD $0 HKCU "${SETTINGS_KEY}" "NeedRestoreShellOptions"
  ${If} $0 = 1
  ${AndIf} ${FileExists} "$INSTDIR\RESUME.EXE"
    DetailPrint "Restoring the shell policies"
    ExecWait '"$INSTDIR\RESUME.EXE" /restore'
  ${EndIf}

  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Delete /TN "${TASK_NAME}" /F'
  Pop $0

  DeleteRegValue HKCU "${RUN_KEY}" "Quellon"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "${SETTINGS_PARENT}"

  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} Help.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  ; Only what the install wrote: a README.txt of another program in a shared
  ; folder stays. Without a list, only the files of Quellon's own names.
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstalledFiles"
  ${If} $1 == ""
    StrCpy $1 "|QL.exe|RESUME.EXE|quellon.chm|${TASK_FILE}|"
  ${EndIf}
  !insertmacro DELETE_IF_LISTED $1 QL.exe
  !insertmacro DELETE_IF_LISTED $1 RESUME.EXE
  !insertmacro DELETE_IF_LISTED $1 quellon.chm
  !insertmacro DELETE_IF_LISTED $1 README.txt
  !insertmacro DELETE_IF_LISTED $1 LICENSE.txt
  !insertmacro DELETE_IF_LISTED $1 ${TASK_FILE}
  !insertmacro DELETE_IF_LISTED $1 ${UNINSTALLER}
  !insertmacro DELETE_IF_LISTED $1 ${OWN_UNINSTALLER}
  RMDir "$INSTDIR"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
