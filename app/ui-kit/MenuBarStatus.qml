// The menu-bar panel's first row: what the dictation is doing and the controls that make sense
// now (see MenuBarStatusModel). A new look cross-fades in.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Rectangle {
    id: row
    property var model
    readonly property var status: model ? model.status : null
    readonly property string mode: model ? model.mode : "ready"
    implicitHeight: Math.max(46, content.implicitHeight)
    radius: 13
    color: mode === "failed" ? Qt.rgba(Tokens.danger.r, Tokens.danger.g, Tokens.danger.b, 0.07)
         : mode === "listening" ? Qt.rgba(Tokens.recording.r, Tokens.recording.g, Tokens.recording.b, 0.1)
         : Tokens.controlFill
    border.width: 1
    border.color: mode === "failed" ? Qt.rgba(Tokens.danger.r, Tokens.danger.g, Tokens.danger.b, 0.3)
                : mode === "listening" ? Qt.rgba(Tokens.recording.r, Tokens.recording.g, Tokens.recording.b, 0.45)
                : Tokens.hairline
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTranslate("Quillory", "Dictation")

    Item {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        implicitHeight: Math.max(ready.visible ? ready.implicitHeight : 0, failed.visible ? failed.implicitHeight + 12 : 0, 46)

        // Ready: the whole row starts a dictation.
        AbstractButton {
            id: ready
            objectName: "readyButton"
            visible: row.mode === "ready"
            anchors.fill: parent
            implicitHeight: 46
            Accessible.role: Accessible.Button
            Accessible.name: qsTranslate("Quillory", "Dictate")
            // The caption, then the shortcut its key cap shows.
            Accessible.description: row.model ? [row.model.readyCaption, shortcutCap.text].filter(part => part.length > 0).join(", ") : ""
            function accessiblePressAction() { row.model.startDictation() }
            onClicked: row.model.startDictation()
            contentItem: PressableStyle {
                pressed: ready.down
                pressScale: 0.98
                // The row takes the width it is given; its parts are placed against it.
                implicitWidth: 0
                implicitHeight: 46
                Row {
                    x: 6
                    y: (ready.height - height) / 2
                    width: ready.width - 12
                    spacing: 10
                    Orb { anchors.verticalCenter: parent.verticalCenter; size: 18 }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 1
                        Text {
                            text: qsTranslate("Quillory", "Dictate")
                            font: Tokens.appFont(13.5, Font.DemiBold)
                            color: Tokens.ink
                        }
                        Row {
                            spacing: 5
                            Rectangle {
                                width: 6; height: 6; radius: 3
                                color: row.model && row.model.needsSetup ? Tokens.warning : Tokens.success
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                objectName: "readyCaption"
                                text: row.model ? row.model.readyCaption : ""
                                textFormat: Text.PlainText
                                // Up to 8 before the key cap: the orb, the dot and their gaps come first.
                                width: Math.min(implicitWidth, ready.width - shortcutCap.width - 8 - 8 - 45)
                                elide: Text.ElideRight
                                font: Tokens.appFont(11.5, Font.Normal)
                                color: Tokens.inkTertiary
                            }
                        }
                    }
                }
                KeyCap {
                    id: shortcutCap
                    objectName: "shortcutCap"
                    x: ready.width - width - 8
                    y: (ready.height - height) / 2
                    text: row.status ? row.status.shortcutText : ""
                }
            }
        }

        // Listening: dot, time, level, pause or resume, Stop, cancel.
        Row {
            visible: row.mode === "listening"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 8
            Item { width: 16; height: 8; anchors.verticalCenter: parent.verticalCenter
                LiveDot { x: 8; size: 8; active: row.status ? !row.status.isPaused : false }
            }
            Text {
                objectName: "elapsed"
                anchors.verticalCenter: parent.verticalCenter
                text: row.model ? row.model.elapsedText : ""
                font: Tokens.appFont(12.5, Font.Medium, true)
                color: Tokens.ink
            }
            LevelBars {
                anchors.verticalCenter: parent.verticalCenter
                level: row.status ? row.status.level : 0
                paused: row.status ? row.status.isPaused : false
                count: 16
                barHeight: 18
            }
            Item { width: Math.max(4, parent.width - x - 26 - 8 - stop.width - 8 - 26); height: 1 }
            IconButton {
                objectName: "pauseButton"
                anchors.verticalCenter: parent.verticalCenter
                size: 26
                systemName: row.model ? row.model.pauseSymbol : "pause.fill"
                help: row.model ? row.model.pauseHelp : ""
                onClicked: row.model.pauseOrResume()
            }
            BarButton {
                id: stop
                objectName: "stopButton"
                anchors.verticalCenter: parent.verticalCenter
                kind: "primary"
                barHeight: 28
                text: qsTranslate("Quillory", "Stop")
                onClicked: row.model.stop()
            }
            IconButton {
                objectName: "cancelRecordingButton"
                anchors.verticalCenter: parent.verticalCenter
                size: 26
                systemName: "xmark"
                help: qsTranslate("Quillory", "Cancel (Esc)")
                onClicked: row.model.cancel()
            }
        }

        // Transcribing: spinner, the tail of the live text, cancel.
        Row {
            visible: row.mode === "transcribing"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 10
            Item { width: 23; height: 15; anchors.verticalCenter: parent.verticalCenter
                AISpinner { x: 8; size: 15; lineWidth: 2.5 }
            }
            ShimmerText {
                objectName: "liveTail"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 23 - 26 - 30
                text: row.model ? row.model.liveTail : ""
            }
            IconButton {
                objectName: "cancelTranscriptionButton"
                anchors.verticalCenter: parent.verticalCenter
                size: 26
                systemName: "xmark"
                help: qsTranslate("Quillory", "Cancel")
                onClicked: row.model.cancel()
            }
        }

        // Done: the result badge and line, Undo while it can be undone.
        Row {
            visible: row.mode === "done"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 10
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                x: 6
                width: 20; height: 20; radius: 10
                // A check only for text that was delivered or copied.
                color: row.status && (row.status.pasteDropped || row.status.onlyInNotes) ? Tokens.warning : Tokens.success
                Symbol {
                    anchors.centerIn: parent
                    name: !row.status ? "checkmark"
                        : row.status.onlyInNotes ? "exclamationmark"
                        : row.status.pasteDropped ? "doc.on.clipboard" : "checkmark"
                    size: 11
                    color: Qt.rgba(0, 0, 0, 0.85)
                }
            }
            Text {
                objectName: "doneText"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 30 - (undo.visible ? undo.width + 10 : 0)
                text: row.status ? row.status.statusText : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Tokens.appFont(13, Font.Medium)
                color: Tokens.ink
            }
            BarButton {
                id: undo
                objectName: "undoButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.model ? row.model.offersUndo : false
                kind: "outlined"
                text: qsTranslate("Quillory", "Undo")
                onClicked: row.model.undo()
            }
        }

        // Failed: the whole message; below it retry and discard while takes wait, else dismiss
        // beside it.
        Column {
            id: failed
            visible: row.mode === "failed"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 6
            Row {
                width: parent.width
                spacing: 8
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "exclamationmark.triangle.fill"
                    size: 13
                    color: Tokens.warning
                }
                Text {
                    objectName: "failedText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 13 - 8 - (dismiss.visible ? dismiss.width + 8 : 0)
                    text: row.model ? row.model.failedMessage : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 8
                    elide: Text.ElideRight
                    font: Tokens.appFont(12.5, Font.Normal)
                    color: Tokens.inkSecondary
                }
                IconButton {
                    id: dismiss
                    objectName: "dismissButton"
                    visible: !retryRow.visible
                    anchors.verticalCenter: parent.verticalCenter
                    size: 24
                    systemName: "xmark"
                    help: qsTranslate("Quillory", "Dismiss")
                    onClicked: row.model.dismiss()
                }
            }
            Row {
                id: retryRow
                visible: row.model ? row.model.offersRetry : false
                anchors.right: parent.right
                spacing: 6
                BarButton {
                    objectName: "retryButton"
                    kind: "primary"
                    text: row.status ? row.status.retryPendingTitle : ""
                    onClicked: row.model.retry()
                }
                BarButton {
                    objectName: "discardButton"
                    text: qsTranslate("Quillory", "Discard")
                    onClicked: row.model.discard()
                }
            }
        }
    }
}
