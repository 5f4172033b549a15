; The Liftdesk installer: makensis -DVERSION=1.0.0 -DSTAGE=<package folder> -DOUTFILE=<setup.exe>
;   -DICON=<liftdesk.ico> -DLICENSE_PAGE=<licence and notices .txt> liftdesk.nsi
;   (cmake/WindowsPackage.cmake runs it)
; Installs the package folder into Program Files\Liftdesk for all users, with Start-menu entries
; and an uninstaller that removes exactly what was installed. /S installs or uninstalls silently.
; Each user's settings are the program's own business (%APPDATA%\Liftdesk); the uninstaller
; leaves them.
; A 64-bit installer for the 64-bit programs (Wine without its 32-bit half runs it too).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

Name "Liftdesk ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Liftdesk"
InstallDirRegKey HKLM "Software\Liftdesk" "InstallDir"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Liftdesk"

LicenseData "${LICENSE_PAGE}"
LicenseForceSelection off

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Liftdesk"
  SetOutPath "$INSTDIR"
  File "${STAGE}\liftdesk.exe"
  File "${STAGE}\liftctl.exe"
  File "${STAGE}\liftdesk-sim.exe"
  File "${STAGE}\*.dll"
  File "${STAGE}\setting.ini"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\THIRD-PARTY-NOTICES.txt"
  SetOutPath "$INSTDIR\platforms"
  File "${STAGE}\platforms\*.dll"
  SetOutPath "$INSTDIR\styles"
  File "${STAGE}\styles\*.dll"
  SetOutPath "$INSTDIR\Language"
  File "${STAGE}\Language\*.ini"

  ; Started from the Start menu the programs work in the user's profile folder, so the settings go
  ; to %APPDATA%\Liftdesk (a folder holding a Language folder or setting.ini means portable use).
  SetOutPath "$PROFILE"
  CreateDirectory "$SMPROGRAMS\Liftdesk"
  CreateShortCut "$SMPROGRAMS\Liftdesk\Liftdesk.lnk" "$INSTDIR\liftdesk.exe"
  ; The simulated unit on 127.0.0.1:4001 and the window with that port typed in.
  CreateShortCut "$SMPROGRAMS\Liftdesk\Liftdesk with the simulated unit.lnk" "$SYSDIR\cmd.exe" \
    '/c start "Liftdesk simulated unit" /min "$INSTDIR\liftdesk-sim.exe" --listen 127.0.0.1:4001 && set LIFTDESK_DEMO_PORT=tcp://127.0.0.1:4001&& start "" "$INSTDIR\liftdesk.exe"' \
    "$INSTDIR\liftdesk.exe" 0 SW_SHOWMINIMIZED
  CreateShortCut "$SMPROGRAMS\Liftdesk\Uninstall Liftdesk.lnk" "$INSTDIR\uninstall.exe"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "Software\Liftdesk" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Liftdesk"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Liftdesk"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\liftdesk.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Liftdesk\Liftdesk.lnk"
  Delete "$SMPROGRAMS\Liftdesk\Liftdesk with the simulated unit.lnk"
  Delete "$SMPROGRAMS\Liftdesk\Uninstall Liftdesk.lnk"
  RMDir "$SMPROGRAMS\Liftdesk"

  Delete "$INSTDIR\liftdesk.exe"
  Delete "$INSTDIR\liftctl.exe"
  Delete "$INSTDIR\liftdesk-sim.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\setting.ini"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\platforms\*.dll"
  RMDir "$INSTDIR\platforms"
  Delete "$INSTDIR\styles\*.dll"
  RMDir "$INSTDIR\styles"
  Delete "$INSTDIR\Language\*.ini"
  RMDir "$INSTDIR\Language"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Liftdesk"
SectionEnd
