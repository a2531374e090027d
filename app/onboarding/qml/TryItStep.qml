// The try-it step: a first dictation with the button in the window (the record shortcut's own
// toggle), its status, the practice checklist, the way back to the route after a failure, and
// what was heard.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

ColumnLayout {
    id: step
    required property QtObject model
    readonly property QtObject tryIt: model.tryIt
    // Asks the window to scroll the item into view.
    signal reveal(Item item)
    // The transcript is brought into view as it arrives, and again as the layout settles around
    // it for a moment after (the checks above it grow once the note is stored).
    function revealTranscript() {
        settling.restart()
        step.reveal(youSaid)
    }
    Timer { id: settling; interval: 1000 }
    readonly property QtObject dictation: tryIt ? tryIt.dictation : null
    Layout.fillWidth: true
    spacing: 16

    StepHeading {
        icon: "mic.badge.plus"
        tint: Tokens.accentGreen
        title: qsTranslate("Quillory", "Try it now")
        subtitle: qsTranslate("Quillory", "Record a few words and watch them turn into text. If cloud is selected, this uses your OpenAI (or OpenRouter) key.")
    }
    Rectangle {
        objectName: "tryItPanel"
        visible: step.tryIt !== null
        Layout.fillWidth: true
        implicitHeight: panel.implicitHeight + 32
        radius: 14
        color: Tokens.controlFill
        border.width: 1
        border.color: Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.08)
        ColumnLayout {
            id: panel
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12
            Item {
                Layout.fillWidth: true
                implicitHeight: Math.max(statusIdle.implicitHeight, failureStatus.visible ? failureStatus.implicitHeight : 0, 44)
                readonly property string phase: step.tryIt ? step.tryIt.phase : "idle"
                Column {
                    id: statusIdle
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8
                    visible: parent.phase === "idle"
                    WaveBars { anchors.horizontalCenter: parent.horizontalCenter; level: 0; active: false; barCount: 30; barHeight: 26 }
                    DockLabel {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTranslate("Quillory", "Press the button and say a few words")
                        tint: Tokens.inkTertiary
                    }
                }
                CaptureMeter {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: parent.phase === "recording"
                    level: step.dictation ? step.dictation.level : 0
                    caption: qsTranslate("Quillory", "Recording")
                    elapsed: step.dictation ? Math.floor(step.dictation.elapsed) : 0
                    active: true
                }
                DockLabel {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width)
                    visible: parent.phase === "transcribing"
                    text: step.tryIt ? step.tryIt.transcribingText : ""
                    tint: Tokens.inkSecondary
                    busy: true
                }
                DockLabel {
                    anchors.centerIn: parent
                    visible: parent.phase === "success"
                    icon: "checkmark.circle.fill"
                    text: qsTranslate("Quillory", "That's it — you're set up.")
                    tint: Tokens.accentGreen
                    meaning: qsTranslate("Quillory", "Success")
                }
                FailureDockLabel {
                    id: failureStatus
                    objectName: "failureStatus"
                    // A failure here says what to fix before trying again: all of it is shown.
                    maximumLines: 8
                    anchors.left: parent.left
                    anchors.right: parent.right
                    visible: parent.phase === "failure"
                    message: step.dictation ? step.dictation.failureMessage : ""
                }
            }
            RecordButton {
                objectName: "recordButton"
                text: step.tryIt ? step.tryIt.buttonTitle : ""
                systemName: step.tryIt ? step.tryIt.buttonSymbol : "mic.fill"
                recording: step.tryIt !== null && step.tryIt.phase === "recording" && !step.dictation.isPaused
                pulsing: recording
                enabled: step.tryIt !== null && step.tryIt.buttonEnabled
                opacity: enabled ? 1 : 0.6
                onClicked: step.tryIt.toggle()
            }
        }
    }
    PracticeChecklist {
        objectName: "practiceChecklist"
        visible: step.tryIt !== null
        checklist: step.tryIt ? step.tryIt.checklist : null
    }
    CardSection {
        objectName: "fixSetup"
        visible: step.tryIt !== null && step.tryIt.showsFixSetup
        footer: qsTranslate("Quillory", "Nothing is broken on your end — this just means setup needs a look.")
        LinkRow {
            title: qsTranslate("Quillory", "Fix your setup")
            subtitle: qsTranslate("Quillory", "Go back and choose how to transcribe")
            symbol: "arrow.uturn.left"
            tileColor: Tokens.accentAmber
            onClicked: step.model.fixSetup()
        }
    }
    CardSection {
        id: youSaid
        objectName: "youSaid"
        visible: step.tryIt !== null && step.tryIt.showsTranscript
        title: qsTranslate("Quillory", "You said")
        opacity: visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Tokens.reduceMotion ? 200 : 340; easing.type: Easing.InOutQuad } }
        // What was heard comes into view as it arrives, below the fold or not.
        onVisibleChanged: if (visible) Qt.callLater(step.revealTranscript)
        onYChanged: if (visible && settling.running) step.reveal(youSaid)
        onHeightChanged: if (visible && settling.running) step.reveal(youSaid)
        Text {
            objectName: "transcript"
            Layout.fillWidth: true
            Layout.margins: 16
            text: step.tryIt ? step.tryIt.lastTranscript : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Tokens.textScale, Tokens.textStyle("body")
            color: Tokens.primary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            onTextChanged: if (youSaid.visible) Qt.callLater(step.revealTranscript)
        }
    }
}
