; The Liftdesk installer: makensis -DVERSION=1.0.0 -DSTAGE=<package folder> -DOUTFILE=<setup.exe>
;   -DICON=<liftdesk.ico> -DLICENSE_PAGE=<licence and notices .txt>
;   -DCHINESE_SETTINGS=<setting.ini with Language=Chinese> liftdesk.nsi
;   (cmake/WindowsPackage.cmake runs it)
; Asks its language first (English, Simplified Chinese) and installs the package folder, with
; Start-menu entries (a desktop icon when chosen) and an uninstaller that removes exactly what was
; installed:
; - for all users into Program Files (administrator rights), or for the current user only into
;   %LOCALAPPDATA%\Programs\Liftdesk without them: a user without administrator rights always
;   gets the latter, /CurrentUser chooses it on the command line.
; - The installer's language is the window's language on its first start (the installed
;   setting.ini, which a user's own %APPDATA%\Liftdesk\setting.ini is made from).
; - Liftdesk programs running from the installation folder (the window, liftctl, the simulated
;   unit) are found before anything changes: the technician closes them (Retry) or stops (Cancel).
;   Silent runs fail instead, with exit code 3, and change nothing.
; - An earlier installation (an older version or the same one) is removed by its own uninstaller
;   first, so that one uninstall entry and no stale file remains. Each user's settings
;   (%APPDATA%\Liftdesk) and profiles stay.
; - The uninstaller never reports success with files left: a file it cannot delete keeps the
;   uninstall entry and fails the run (exit code 4 when waited for with _?=).
; Command line: /S silent, /D=FOLDER the folder, /LANG=1033 (English) or /LANG=2052 (Simplified
; Chinese) the language without asking, /CurrentUser for the current user only.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel highest
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Liftdesk"
!define PRODUCT_KEY "Software\Liftdesk"
; Exit codes of silent runs that stop: programs still running; files that could not be removed.
!define EXIT_PROGRAMS_RUNNING 3
!define EXIT_FILES_LEFT 4

Name "Liftdesk"
Caption "Liftdesk ${VERSION}"
BrandingText "Liftdesk ${VERSION}"
OutFile "${OUTFILE}"

; The version block of setup.exe itself (Properties > Details).
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Liftdesk"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "Liftdesk"
VIAddVersionKey /LANG=0 "FileDescription" "Liftdesk ${VERSION} setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "MIT licence, see LICENSE.txt"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The uninstaller speaks the language the installer was run in.
!define MUI_LANGDLL_REGISTRY_ROOT SHCTX
!define MUI_LANGDLL_REGISTRY_KEY "${PRODUCT_KEY}"
!define MUI_LANGDLL_REGISTRY_VALUENAME "InstallerLanguage"

!insertmacro MUI_PAGE_LICENSE "${LICENSE_PAGE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; "Run Liftdesk" on the last page, started in the installation folder (never a portable folder).
!define MUI_FINISHPAGE_RUN "$INSTDIR\liftdesk.exe"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_RESERVEFILE_LANGDLL

LangString ProgramsRunning ${LANG_ENGLISH} "Liftdesk programs are running from $INSTDIR:$\n$\n$R0$\n$\nClose them, then press Retry. Cancel stops without changing anything."
LangString ProgramsRunning ${LANG_SIMPCHINESE} "以下 Liftdesk 程序正在从 $INSTDIR 运行：$\n$\n$R0$\n$\n请关闭它们，然后按“重试”。按“取消”则停止，不做任何更改。"
LangString FilesLeft ${LANG_ENGLISH} "These files could not be removed: a program may still use them. Liftdesk stays installed; close the programs and uninstall again."
LangString FilesLeft ${LANG_SIMPCHINESE} "以下文件无法删除：可能仍有程序在使用。Liftdesk 仍保持安装状态；请关闭这些程序后再次卸载。"
LangString OldNotRemoved ${LANG_ENGLISH} "The installed Liftdesk in $0 could not be removed; nothing was changed."
LangString OldNotRemoved ${LANG_SIMPCHINESE} "无法卸载 $0 中已安装的 Liftdesk；未做任何更改。"
LangString SecProgram ${LANG_ENGLISH} "Liftdesk"
LangString SecProgram ${LANG_SIMPCHINESE} "Liftdesk"
LangString SecDesktop ${LANG_ENGLISH} "Desktop icon"
LangString SecDesktop ${LANG_SIMPCHINESE} "桌面图标"

; FindRunning: $R0 = the Liftdesk programs running from $INSTDIR, one a line ("" when none). A
; process of that name whose path cannot be read (another user's, say) counts as running.
; CloseRunning: asks until none runs (Retry) or quits (Cancel; silent: at once), exit code 3.
!macro RUNNING_PROGRAM_FUNCTIONS un
Function ${un}FindRunning
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  StrCpy $R0 ""
  System::Call 'kernel32::CreateToolhelp32Snapshot(i 2, i 0) p .r0'
  ${If} $0 P<> -1
    ; PROCESSENTRY32W: dwSize, cntUsage, th32ProcessID, (padding), th32DefaultHeapID, th32ModuleID,
    ; cntThreads, th32ParentProcessID, pcPriClassBase, dwFlags, szExeFile[260]: 564 bytes.
    System::Alloc 568
    Pop $1
    System::Call '*$1(i 568)'
    System::Call 'kernel32::Process32FirstW(p r0, p r1) i .r2'
    ${DoWhile} $2 <> 0
      System::Call '*$1(i, i, i .r3, &i4, p, i, i, i, i, i, &w260 .r4)'
      ${If} $4 == "liftdesk.exe"
      ${OrIf} $4 == "liftctl.exe"
      ${OrIf} $4 == "liftdesk-sim.exe"
        StrCpy $6 ""
        ; PROCESS_QUERY_LIMITED_INFORMATION
        System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i r3) p .r5'
        ${If} $5 P<> 0
          System::Call 'kernel32::QueryFullProcessImageNameW(p r5, i 0, w .r6, *i ${NSIS_MAX_STRLEN}) i .r2'
          ${If} $2 = 0
            StrCpy $6 ""
          ${EndIf}
          System::Call 'kernel32::CloseHandle(p r5)'
        ${EndIf}
        ${If} $6 == ""
        ${OrIf} $6 == "$INSTDIR\$4"
          StrCpy $R0 "$R0$4$\n"
        ${EndIf}
      ${EndIf}
      System::Call 'kernel32::Process32NextW(p r0, p r1) i .r2'
    ${Loop}
    System::Free $1
    System::Call 'kernel32::CloseHandle(p r0)'
  ${EndIf}
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Function ${un}CloseRunning
  ${Do}
    Call ${un}FindRunning
    ${If} $R0 == ""
      Return
    ${EndIf}
    DetailPrint "Running: $R0"
    ${If} ${Silent}
      SetErrorLevel ${EXIT_PROGRAMS_RUNNING}
      Quit
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramsRunning)" IDRETRY +3
    SetErrorLevel ${EXIT_PROGRAMS_RUNNING}
    Quit
  ${Loop}
FunctionEnd
!macroend
!insertmacro RUNNING_PROGRAM_FUNCTIONS ""
!insertmacro RUNNING_PROGRAM_FUNCTIONS "un."

Var CurrentUserOnly

Function .onInit
  SetRegView 64
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/LANG=" $1
  ${IfNot} ${Errors}
    StrCpy $LANGUAGE $1
  ${Else}
    !insertmacro MUI_LANGDLL_DISPLAY
  ${EndIf}

  ; All users (Program Files) with administrator rights, unless /CurrentUser asks otherwise.
  StrCpy $CurrentUserOnly 0
  ClearErrors
  ${GetOptions} $0 "/CurrentUser" $1
  ${IfNot} ${Errors}
    StrCpy $CurrentUserOnly 1
  ${EndIf}
  UserInfo::GetAccountType
  Pop $1
  ${If} $1 != "Admin"
    StrCpy $CurrentUserOnly 1
  ${EndIf}
  ${If} $CurrentUserOnly = 1
    SetShellVarContext current
  ${Else}
    SetShellVarContext all
  ${EndIf}
  ; /D= sets the folder before this runs; else the earlier installation's, else the default.
  ${If} $INSTDIR == ""
    ReadRegStr $INSTDIR SHCTX "${PRODUCT_KEY}" "InstallDir"
  ${EndIf}
  ${If} $INSTDIR == ""
    ${If} $CurrentUserOnly = 1
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Liftdesk"
    ${Else}
      StrCpy $INSTDIR "$PROGRAMFILES64\Liftdesk"
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "!$(SecProgram)" SecProgram
  SectionIn RO
  Call CloseRunning

  ; An earlier installation goes first, through its own uninstaller run in place (_?=), which
  ; waits for it and leaves only itself.
  ReadRegStr $0 SHCTX "${PRODUCT_KEY}" "InstallDir"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    StrCpy $R1 $INSTDIR
    StrCpy $INSTDIR $0
    Call CloseRunning
    StrCpy $INSTDIR $R1
    ClearErrors
    ExecWait '"$0\uninstall.exe" /S _?=$0' $1
    ${If} ${Errors}
    ${OrIf} $1 <> 0
      DetailPrint "$(OldNotRemoved)"
      ${IfNot} ${Silent}
        MessageBox MB_OK|MB_ICONSTOP "$(OldNotRemoved)"
      ${EndIf}
      SetErrorLevel ${EXIT_FILES_LEFT}
      Quit
    ${EndIf}
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "${STAGE}\liftdesk.exe"
  File "${STAGE}\liftctl.exe"
  File "${STAGE}\liftdesk-sim.exe"
  File "${STAGE}\*.dll"
  File "${STAGE}\qt.conf"
  ; The installer's language is the window's first language.
  ${If} $LANGUAGE = ${LANG_SIMPCHINESE}
    File "/oname=setting.ini" "${CHINESE_SETTINGS}"
  ${Else}
    File "${STAGE}\setting.ini"
  ${EndIf}
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\THIRD-PARTY-NOTICES.txt"
  SetOutPath "$INSTDIR\platforms"
  File "${STAGE}\platforms\*.dll"
  SetOutPath "$INSTDIR\styles"
  File "${STAGE}\styles\*.dll"
  SetOutPath "$INSTDIR\translations"
  File "${STAGE}\translations\*.qm"
  SetOutPath "$INSTDIR\Language"
  File "${STAGE}\Language\*.ini"

  ; The shortcuts start the programs in the installation folder: no one user's folder is written
  ; into them, and the installation folder is never a portable one.
  SetOutPath "$INSTDIR"
  CreateDirectory "$SMPROGRAMS\Liftdesk"
  CreateShortCut "$SMPROGRAMS\Liftdesk\Liftdesk.lnk" "$INSTDIR\liftdesk.exe"
  ; The simulated unit on 127.0.0.1:4001 and the window with that port typed in.
  CreateShortCut "$SMPROGRAMS\Liftdesk\Liftdesk with the simulated unit.lnk" "$SYSDIR\cmd.exe" \
    '/c start "Liftdesk simulated unit" /min "$INSTDIR\liftdesk-sim.exe" --listen 127.0.0.1:4001 && set LIFTDESK_DEMO_PORT=tcp://127.0.0.1:4001&& start "" "$INSTDIR\liftdesk.exe"' \
    "$INSTDIR\liftdesk.exe" 0 SW_SHOWMINIMIZED
  CreateShortCut "$SMPROGRAMS\Liftdesk\Uninstall Liftdesk.lnk" "$INSTDIR\uninstall.exe"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr SHCTX "${PRODUCT_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Liftdesk"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Liftdesk"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\liftdesk.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Off unless chosen.
Section /o "$(SecDesktop)" SecDesktop
  SetOutPath "$INSTDIR"
  CreateShortCut "$DESKTOP\Liftdesk.lnk" "$INSTDIR\liftdesk.exe"
SectionEnd

Function un.onInit
  SetRegView 64
  ; Installed for all users when the machine-wide key names this folder.
  ReadRegStr $0 HKLM "${PRODUCT_KEY}" "InstallDir"
  ${If} $0 == $INSTDIR
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
  !insertmacro MUI_UNGETLANGUAGE
FunctionEnd

Section "Uninstall"
  Call un.CloseRunning

  ClearErrors
  Delete "$INSTDIR\liftdesk.exe"
  Delete "$INSTDIR\liftctl.exe"
  Delete "$INSTDIR\liftdesk-sim.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\qt.conf"
  Delete "$INSTDIR\setting.ini"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\platforms\*.dll"
  Delete "$INSTDIR\styles\*.dll"
  Delete "$INSTDIR\translations\*.qm"
  Delete "$INSTDIR\Language\*.ini"
  ; A file still in use stays: the installation then stays registered, so that it can be removed later.
  ${If} ${Errors}
  ${OrIf} ${FileExists} "$INSTDIR\liftdesk.exe"
  ${OrIf} ${FileExists} "$INSTDIR\liftctl.exe"
  ${OrIf} ${FileExists} "$INSTDIR\liftdesk-sim.exe"
  ${OrIf} ${FileExists} "$INSTDIR\*.dll"
    DetailPrint "$(FilesLeft)"
    ${IfNot} ${Silent}
      MessageBox MB_OK|MB_ICONSTOP "$(FilesLeft)"
    ${EndIf}
    SetErrorLevel ${EXIT_FILES_LEFT}
    Abort "$(FilesLeft)"
  ${EndIf}
  RMDir "$INSTDIR\platforms"
  RMDir "$INSTDIR\styles"
  RMDir "$INSTDIR\translations"
  RMDir "$INSTDIR\Language"

  Delete "$SMPROGRAMS\Liftdesk\*.lnk"
  RMDir "$SMPROGRAMS\Liftdesk"
  Delete "$DESKTOP\Liftdesk.lnk"

  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "${PRODUCT_KEY}"
SectionEnd
