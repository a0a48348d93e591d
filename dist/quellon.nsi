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
; On x64 Windows (Vista and later, the oldest the x86_64 programs claim) it
; installs the x86_64 programs into the native Program Files folder and keeps
; its registry entries in the 64-bit view; everywhere else (32-bit Windows,
; XP x64, and ARM64 Windows, which runs i686 programs on every version but
; x86_64 ones only from Windows 11 on) the i686 programs into Program Files. Both programs and the help file go side by side into one
; folder, with a Start menu folder and a scheduled log-on task, and QL is
; started once (QL writes its own log-on entry). An install of the i686 build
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
!define MUI_FINISHPAGE_TEXT "${PRODUCT} has been installed and started; its icon is in the notification area.$\r$\n$\r$\nIn an emergency press Alt+Ctrl+Win+Home."
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\quellon.chm"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the help"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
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

Section "Quellon" SecMain
  SectionIn RO
  Call EndRunningHost
  ${If} $WindowsKind == 64
    Call RemoveInstallOf32BitBuild
  ${EndIf}

  SetOutPath "$INSTDIR"
  ${If} $WindowsKind == 64
    DetailPrint "Installing the 64-bit programs"
    File "${STAGE_X86_64}\QL.exe"
    File "${STAGE_X86_64}\RESUME.EXE"
  ${Else}
    DetailPrint "Installing the 32-bit programs"
    File "${STAGE_I686}\QL.exe"
    File "${STAGE_I686}\RESUME.EXE"
  ${EndIf}
  File "${STAGE_I686}\quellon.chm"
  File "${STAGE_I686}\README.txt"
  File "${STAGE_I686}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\QL.exe" "" "$INSTDIR\QL.exe" 0
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} Help.lnk" "$INSTDIR\quellon.chm"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} Emergency Task Manager"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\QL.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Quellon developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; QL stores its window handle only in an existing settings key (resume's
  ; first start creates it); creating it here lets a second start of QL
  ; reach the first from the very first run on.
  WriteRegStr HKCU "${SETTINGS_KEY}" "" ""
  DeleteRegValue HKCU "${SETTINGS_KEY}" ""

  Call RegisterLogonTask

  ; QL writes its own log-on entry; a silent install starts it without
  ; showing its window.
  ${If} ${Silent}
    Exec '"$INSTDIR\QL.exe" /splash'
  ${Else}
    Exec '"$INSTDIR\QL.exe"'
  ${EndIf}
SectionEnd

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

  !insertmacro DELETE_QUELLON_FILES "$INSTDIR"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
