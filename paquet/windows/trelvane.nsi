; The Windows installer of Trelvane (Debian's NSIS, amd64 stubs), built by windows.sh:
;   makensis -DVERSION=0.1.0 -DDOSSIER=<the program's folder> -DSORTIE=<installer.exe> \
;            -DICONE=<trelvane.ico> trelvane.nsi
; It installs the folder under Program Files, adds Start-menu entries for Trelvane and
; Quessart, makes Trelvane open the race files (.cfg), and registers its uninstaller in the
; system's list of programs. `/S` installs (and uninstalls) silently.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"

Name "Trelvane ${VERSION}"
OutFile "${SORTIE}"
InstallDir "$PROGRAMFILES64\Trelvane"
BrandingText "Trelvane ${VERSION}"

!define CLE_DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\Trelvane"
!define TYPE_COURSE "Trelvane.Course"

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\trelvane.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Lancer Trelvane"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Function .onInit
    SetRegView 64
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

Section "Trelvane"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    ; A new version replaces the old one's files.
    File /r "${DOSSIER}\*.*"
    WriteUninstaller "$INSTDIR\desinstaller.exe"

    CreateDirectory "$SMPROGRAMS\Trelvane"
    CreateShortcut "$SMPROGRAMS\Trelvane\Trelvane.lnk" "$INSTDIR\trelvane.exe" "" "$INSTDIR\trelvane.exe" 0
    CreateShortcut "$SMPROGRAMS\Trelvane\Quessart.lnk" "$INSTDIR\quessart.exe" "" "$INSTDIR\quessart.exe" 0
    CreateShortcut "$SMPROGRAMS\Trelvane\Désinstaller Trelvane.lnk" "$INSTDIR\desinstaller.exe"

    ; A race configuration file opens with Trelvane.
    WriteRegStr HKLM "Software\Classes\.cfg" "" "${TYPE_COURSE}"
    WriteRegStr HKLM "Software\Classes\.cfg\OpenWithProgids" "${TYPE_COURSE}" ""
    WriteRegStr HKLM "Software\Classes\${TYPE_COURSE}" "" "Course Trelvane"
    WriteRegStr HKLM "Software\Classes\${TYPE_COURSE}\DefaultIcon" "" "$INSTDIR\trelvane.exe,0"
    WriteRegStr HKLM "Software\Classes\${TYPE_COURSE}\shell\open\command" "" '"$INSTDIR\trelvane.exe" "%1"'

    ; The system's list of programs.
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayName" "Trelvane"
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "Publisher" "Trelvane"
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayIcon" "$INSTDIR\trelvane.exe,0"
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "UninstallString" '"$INSTDIR\desinstaller.exe"'
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "QuietUninstallString" '"$INSTDIR\desinstaller.exe" /S'
    WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "NoModify" 1
    WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "NoRepair" 1
    WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "EstimatedSize" ${TAILLE_KO}
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Trelvane\Trelvane.lnk"
    Delete "$SMPROGRAMS\Trelvane\Quessart.lnk"
    Delete "$SMPROGRAMS\Trelvane\Désinstaller Trelvane.lnk"
    RMDir "$SMPROGRAMS\Trelvane"

    ; The race files keep opening with Trelvane only while it is there; another program's
    ; claim on them is left alone.
    ReadRegStr $0 HKLM "Software\Classes\.cfg" ""
    StrCmp $0 "${TYPE_COURSE}" 0 +2
        DeleteRegValue HKLM "Software\Classes\.cfg" ""
    DeleteRegValue HKLM "Software\Classes\.cfg\OpenWithProgids" "${TYPE_COURSE}"
    DeleteRegKey HKLM "Software\Classes\${TYPE_COURSE}"
    DeleteRegKey HKLM "${CLE_DESINSTALLATION}"

    ; The program's own folder only: races live elsewhere, and the settings and fallback
    ; copies in the user's application data are kept.
    RMDir /r "$INSTDIR"
SectionEnd
