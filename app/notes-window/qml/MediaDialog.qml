// The audio and video files to transcribe into notes, chosen in Qt's file dialog.
import QtQuick
import QtQuick.Dialogs

FileDialog {
    required property QtObject workspace
    title: qsTranslate("Quillory", "Choose recordings, voice memos or videos to turn into notes.")
    acceptLabel: qsTranslate("Quillory", "Transcribe")
    fileMode: FileDialog.OpenFiles
    nameFilters: [qsTranslate("Quillory", "Audio and video (%1)").arg("*.m4a *.mp3 *.wav *.aac *.flac *.ogg *.opus *.caf *.aiff *.mp4 *.mov *.mkv *.webm *.avi"),
                  qsTranslate("Quillory", "All files (*)")]
    onAccepted: workspace.importFiles(selectedFiles)
}
