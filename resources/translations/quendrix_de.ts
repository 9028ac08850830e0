<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="App.kDatei">
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message id="App.kOeffnen">
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message id="App.kNeu">
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message id="App.kFensterClose">
        <source>Close Window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message id="App.kSpeichern">
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message id="App.kExportieren">
        <source>Export...</source>
        <translation>Exportieren...</translation>
    </message>
    <message id="App.kEdit">
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message id="App.KUndo">
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message id="App.kCut">
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message id="App.kCopy">
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message id="App.kPaste">
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message id="App.kEditClear">
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message id="App.kSelectAll">
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message id="App.kFenster">
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message id="App.kHilfe">
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message id="App.kHelpManual">
        <source>Sorry, no Manual</source>
        <translation>Leider kein Handbuch</translation>
    </message>
    <message id="SprachModul.OpenButton">
        <source>Open DVD Studio Pro 4.x Item-Description</source>
        <translation>DVD Studio Pro 4.x Objektbeschreibung öffnen</translation>
    </message>
    <message id="SprachModul.W1_Text2">
        <source>Open a DVD Studio Pro 4.x Item Description</source>
        <translation>Öffnen Sie eine DVD Studio Pro 4.x Objektbeschreibung</translation>
    </message>
    <message id="SprachModul.W1_Text2_1">
        <source>At all</source>
        <translation>Insgesamt </translation>
    </message>
    <message id="SprachModul.W1_Text2_2">
        <source> Subtitleclips found</source>
        <translation> Untertitelclips gefunden</translation>
    </message>
    <message id="SprachModul.W1_Text5">
        <source>Item-Description:</source>
        <translation>Objektbeschreibung:</translation>
    </message>
    <message id="SprachModul.W1_Text6">
        <source>Export-Folder:</source>
        <translation>Export-Ordner:</translation>
    </message>
    <message id="SprachModul.W1_btnSelectExportFolder">
        <source>Export-Folder...</source>
        <translation>Export-Ordner...</translation>
    </message>
    <message id="SprachModul.W1_GroupBox1">
        <source>Outputoptions STL-File</source>
        <translation>Ausgabeoptionen STL-Datei</translation>
    </message>
    <message id="SprachModul.Tabulator">
        <source>Tab</source>
        <translation>Tabulator</translation>
    </message>
    <message id="SprachModul.Leerzeichen">
        <source>Space</source>
        <translation>Leerzeichen</translation>
    </message>
    <message id="SprachModul.Nichts">
        <source>Nothing</source>
        <translation>Nichts</translation>
    </message>
    <message id="SprachModul.W1_Text15">
        <source>Output format:</source>
        <translation>Ausgabeformat:</translation>
    </message>
    <message id="SprachModul.W1_CheckForcedOnly">
        <source>Forced clips only</source>
        <translation>Nur erzwungene Clips</translation>
    </message>
    <message id="SprachModul.W1_Text1">
        <source>Single- and Batchprocessing</source>
        <translation>Einzel- und Stapelverarbeitung</translation>
    </message>
    <message id="SprachModul.W1_TabPanel0">
        <source>Single ST-Stream</source>
        <translation>Einzelne UT-Spur</translation>
    </message>
    <message id="SprachModul.W1_TabPanel1">
        <source>By ST-Stream Num.</source>
        <translation>Nach UT-Spur-Nr.</translation>
    </message>
    <message id="SprachModul.W1_TabPanel2">
        <source>By Language</source>
        <translation>Nach Sprache</translation>
    </message>
    <message id="SprachModul.W1_TabPanel3">
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message id="SprachModul.W1_Text9">
        <source>Open or Export a Subtitle-Stream of a Videotrack</source>
        <translation>Eine Untertitelspur einer Videospur öffnen oder exportieren</translation>
    </message>
    <message id="SprachModul.W1_Text10">
        <source>Videotrack:</source>
        <translation>Videospur:</translation>
    </message>
    <message id="SprachModul.W1_Text11">
        <source>Subtitle-Stream:</source>
        <translation>Untertitelspur:</translation>
    </message>
    <message id="SprachModul.W1_PopUpTrack">
        <source>Choose a Videotrack</source>
        <translation>Videospur wählen</translation>
    </message>
    <message id="SprachModul.W1_PopUpStream">
        <source>Choose a ST-Stream</source>
        <translation>UT-Spur wählen</translation>
    </message>
    <message id="SprachModul.W1_btnOpenThis">
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message id="SprachModul.W1_btnExportThis">
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message id="SprachModul.W1_Text12">
        <source>Open or Export all Subtitle-Streams with Number X of each Videotrack</source>
        <translation>Alle Untertitelspuren mit der Nummer X jeder Videospur öffnen oder exportieren</translation>
    </message>
    <message id="SprachModul.W1_Text7">
        <source>Subtitle-Stream:</source>
        <translation>Untertitelspur:</translation>
    </message>
    <message id="SprachModul.W1_PopUpWichStream">
        <source>Choose a ST-Stream</source>
        <translation>UT-Spur-Nummer wählen</translation>
    </message>
    <message id="SprachModul.W1_btnOpenStreamOfEachTrack">
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message id="SprachModul.W1_btnExportStreamOfEachTrack">
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message id="SprachModul.W1_Text13">
        <source>Open or Export all Subtitle-Streams with the Language X of each Videotrack</source>
        <translation>Alle Untertitelspuren mit der Sprache X jeder Videospur öffnen oder exportieren</translation>
    </message>
    <message id="SprachModul.W1_Text8">
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message id="SprachModul.W1_PopUpLanguages">
        <source>Choose a Language</source>
        <translation>Sprache wählen</translation>
    </message>
    <message id="SprachModul.W1_btnOpenAllLanguages">
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message id="SprachModul.W1_btnExportAllLanguages">
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message id="SprachModul.W1_Text14">
        <source>Open or Export all Subtitle-Streams of each Videotrack</source>
        <translation>Alle Untertitelspuren jeder Videospur öffnen oder exportieren</translation>
    </message>
    <message id="SprachModul.W1_btnOpenAllStreams">
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message id="SprachModul.W1_btnExportAllStreams">
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message id="SprachModul.LadeBar_FensterTitel">
        <source>Loading Item-Description</source>
        <translation>Objektbeschreibung wird geladen</translation>
    </message>
    <message id="SprachModul.LadeBar_Text1">
        <source>Please stay tuned, analyze XML-File</source>
        <translation>Bitte warten, die XML-Datei wird analysiert</translation>
    </message>
    <message id="SprachModul.LadeBar_Text1_1">
        <source>Loading Subtitleclip </source>
        <translation>Lade Untertitelclip </translation>
    </message>
    <message id="SprachModul.LadeBar_Text2">
        <source>With extensive projects it can quite take a few minutes.</source>
        <translation>Bei umfangreichen Projekten kann das einige Minuten dauern.</translation>
    </message>
    <message id="SprachModul.DarstellBar_FensterTitel">
        <source>Preparing Output of Clip</source>
        <translation>Ausgabe der Clips wird vorbereitet</translation>
    </message>
    <message id="SprachModul.DarstellBarText1">
        <source>One Monent please, preparing Output-View</source>
        <translation>Einen Moment bitte, die Ausgabe wird vorbereitet </translation>
    </message>
    <message id="SprachModul.DarstellBarText1_1">
        <source>Export Clip: </source>
        <translation>Exportiere Clip: </translation>
    </message>
    <message id="SprachModul.DarstellBarText2">
        <source>With extensive projects it can quite take a few minutes.</source>
        <translation>Bei umfangreichen Projekten kann das einige Minuten dauern.</translation>
    </message>
    <message id="SprachModul.msgNotXML">
        <source>The selected File is not an Item-Description</source>
        <translation>Die gewählte Datei ist keine Objektbeschreibung.</translation>
    </message>
    <message id="SprachModul.msgErrorLaden">
        <source>Error while loading File: </source>
        <translation>Fehler beim Laden der Datei: </translation>
    </message>
    <message id="SprachModul.msgErrorSichern">
        <source>Error while saving the File.</source>
        <translation>Fehler beim Sichern der Datei.</translation>
    </message>
    <message id="SprachModul.msgErrorNoData">
        <source>Sorry, there is no data in this Item-Description</source>
        <translation>Leider enthält diese Objektbeschreibung keine Daten</translation>
    </message>
    <message id="SprachModul.msgErrorUnknown">
        <source>Unknown Error while saving the File. Please try again.</source>
        <translation>Unbekannter Fehler beim Sichern der Datei. Bitte versuchen Sie es noch einmal.</translation>
    </message>
    <message id="SprachModul.msgErrorSichernAls1">
        <source>The File </source>
        <translation>Die Datei </translation>
    </message>
    <message id="SprachModul.msgErrorSichernAls2">
        <source> has not been saved!</source>
        <translation> wurde nicht gesichert!</translation>
    </message>
    <message id="SprachModul.bOpenDLGTitel">
        <source>Open DSP 4.x Item-Description</source>
        <translation>DSP 4.x Objektbeschreibung öffnen</translation>
    </message>
    <message id="SprachModul.bOpenDLGpromtText">
        <source>Choose a DSP 4.x Item-Description</source>
        <translation>Wählen Sie eine DSP 4.x Objektbeschreibung</translation>
    </message>
    <message id="SprachModul.bDLGExportFolderTitle">
        <source>Export-Folder</source>
        <translation>Export-Ordner</translation>
    </message>
    <message id="SprachModul.bDLGExportFolderPromptText">
        <source>Choose a Folder As Export-Folder</source>
        <translation>Wählen Sie einen Ordner als Export-Ordner</translation>
    </message>
    <message id="SprachModul.bDLGExportFolderActionCaption">
        <source>Define As Export-Folder</source>
        <translation>Als Export-Ordner festlegen</translation>
    </message>
    <message id="SprachModul.bSaveMsg1">
        <source>It exists already a file with the name </source>
        <translation>Es gibt bereits eine Datei mit dem Namen </translation>
    </message>
    <message id="SprachModul.bSaveExplanation">
        <source>Would you like to overwrite the existing file or save it under a new name?</source>
        <translation>Möchten Sie die vorhandene Datei ersetzen oder unter einem neuen Namen sichern?</translation>
    </message>
    <message id="SprachModul.bSaveAltActionBtnCaption">
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message id="SprachModul.bSaveActionBtnCaption">
        <source>Export As...</source>
        <translation>Exportieren als...</translation>
    </message>
    <message id="SprachModul.bSaveCancelBtnCaption">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="SprachModul.bSaveSADTitel">
        <source>Export...</source>
        <translation>Exportieren...</translation>
    </message>
    <message id="SprachModul.bSaveSADPromtText">
        <source>Export STL As...</source>
        <translation>STL exportieren als...</translation>
    </message>
    <message id="SprachModul.bSaveSADActionBtnCaption">
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message id="SprachModul.bSaveSameRunMsg1">
        <source>This export has already written a file with the name </source>
        <translation>Dieser Export hat bereits eine Datei geschrieben mit dem Namen </translation>
    </message>
    <message id="SprachModul.bSaveSameRunMsg2">
        <source> for </source>
        <translation> für </translation>
    </message>
    <message id="SprachModul.bSaveSameRunExplanation">
        <source>Two streams give the same file name. Would you like to save this one under a new name?</source>
        <translation>Zwei Streams ergeben denselben Dateinamen. Möchten Sie diesen unter einem neuen Namen sichern?</translation>
    </message>
    <message id="SprachModul.bSaveSameRunReason">
        <source> gives the same file name</source>
        <translation> ergibt denselben Dateinamen</translation>
    </message>
    <message id="SprachModul.bSaveStoppedReason">
        <source>not written: the export stopped</source>
        <translation>nicht geschrieben: der Export wurde angehalten</translation>
    </message>
    <message id="SprachModul.bSaveCharactersLeftOut">
        <source>%1 characters of the clip texts are not in the character table of %2; they were written as near as it allows or left out: %3</source>
        <translation>%1 Zeichen der Cliptexte stehen nicht in der Zeichentabelle von %2; sie wurden so nah wie möglich geschrieben oder ausgelassen: %3</translation>
    </message>
    <message id="SprachModul.bCanelCloseMsg1">
        <source>Woud you like save theChanges in </source>
        <translation>Möchten Sie die Änderungen in </translation>
    </message>
    <message id="SprachModul.bCanelCloseMsg2">
        <source> before closing?</source>
        <translation> vor dem Schließen sichern?</translation>
    </message>
    <message id="SprachModul.bCanelCloseExplanation">
        <source>If you don't save, all your changes gone lost!</source>
        <translation>Wenn Sie nicht sichern, gehen alle Änderungen verloren!</translation>
    </message>
    <message id="SprachModul.bCanelCloseActionBtnCaption">
        <source>Save As...</source>
        <translation>Sichern als...</translation>
    </message>
    <message id="SprachModul.bCanelCloseAltActionBtnCaption">
        <source>Not Save</source>
        <translation>Nicht sichern</translation>
    </message>
    <message id="SprachModul.bCanelCloseCancelBtnCaption">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="SprachModul.WSTL_Text1">
        <source>Disc:</source>
        <translation>Disc:</translation>
    </message>
    <message id="SprachModul.WSTL_Text2">
        <source>Video-Track:</source>
        <translation>Videospur:</translation>
    </message>
    <message id="SprachModul.WSTL_Text3">
        <source>ST-Stream:</source>
        <translation>UT-Spur:</translation>
    </message>
    <message id="SprachModul.WSTL_Text4">
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message id="SprachModul.WSTL_Text5">
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message id="SprachModul.WSTL_Text6">
        <source>Framerate:</source>
        <translation>Bildrate:</translation>
    </message>
    <message id="SprachModul.WSTL_Text7">
        <source>Count Clips:</source>
        <translation>Anzahl Clips:</translation>
    </message>
    <message id="SprachModul.WSTL_Text8">
        <source>Left out:</source>
        <translation>Ausgelassen:</translation>
    </message>
    <message id="SprachModul.WSTL_LeftOut">
        <source>%1 graphic, %2 of no length</source>
        <translation>%1 Grafik, %2 ohne Länge</translation>
    </message>
    <message id="SprachModul.kUnknownDisc">
        <source>Disc</source>
        <translation>Disc</translation>
    </message>
</context>
</TS>
