// The floating bar at the foot of the note pane. One row at a time, chosen by the bar's model:
// the everyday actions (continue by dictation, insert, copy, rewrite, more), the controls of a
// take that continues the note, the progress of its transcription or of a rewrite, the review of
// a rewrite (compare, undo, keep) and a failed take (transcribe again, discard).
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Item {
    id: bar
    required property QtObject model      // NoteActionBarModel
    required property QtObject workspace
    readonly property string mode: model.mode
    // The width the pane leaves the bar (0: any): a row wider than that is drawn smaller, whole,
    // rather than cut at the pane's edges.
    property real room: 0
    implicitWidth: row.item ? row.item.implicitWidth + 12 : 0
    implicitHeight: 48
    width: implicitWidth
    height: 48
    scale: room > 0 && implicitWidth > room ? room / implicitWidth : 1
    Behavior on width { NumberAnimation { duration: Tokens.reduceMotion ? 150 : 260; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutBack; easing.overshoot: 0.6 } }

    FloatingChrome {
        id: chrome
        anchors.fill: parent
        radius: 16
        stroke: bar.mode === "failed" ? Qt.rgba(Tokens.danger.r, Tokens.danger.g, Tokens.danger.b, 0.4)
              : bar.mode === "recording" ? Qt.rgba(Tokens.recording.r, Tokens.recording.g, Tokens.recording.b, 0.5)
              : bar.mode === "rewriting" || bar.mode === "review" ? Tokens.accentGradient[1]
              : Tokens.primaryAt(Tokens.increaseContrast ? 0.32 : 0.14)
    }

    Loader {
        id: row
        objectName: "actionRow-" + bar.mode
        anchors.centerIn: parent
        sourceComponent: bar.mode === "recording" ? recordingRow
                       : bar.mode === "transcribing" || bar.mode === "rewriting" ? progressRow
                       : bar.mode === "review" ? reviewRow
                       : bar.mode === "failed" ? failedRow : idleRow
        onSourceComponentChanged: if (!Tokens.reduceMotion) fade.restart()
        NumberAnimation { id: fade; target: row; property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutExpo }
    }

    // Return and Escape belong to the recording and review rows.
    Shortcut {
        enabled: bar.mode === "recording" || bar.mode === "review"
        sequences: ["Return", "Enter"]
        onActivated: bar.mode === "recording" ? bar.model.continueDictation() : bar.workspace.keepRewrite()
    }
    Shortcut {
        enabled: bar.mode === "recording" || bar.mode === "review"
        sequence: "Escape"
        onActivated: bar.mode === "recording" ? bar.model.cancelRecording() : bar.workspace.undoRewrite()
    }
    Shortcut {
        enabled: bar.mode === "idle"
        sequence: "Ctrl+Shift+C"
        onActivated: bar.model.copy()
    }

    component Divider: Item {
        width: 9
        height: 18
        Rectangle { anchors.centerIn: parent; width: 1; height: 18; color: Tokens.hairline }
    }

    Component {
        id: idleRow
        Row {
            spacing: 2
            BarButton {
                objectName: "continueButton"
                kind: "plain"; barHeight: 30
                enabled: bar.model.canContinue
                opacity: enabled ? 1 : 0.45
                text: qsTranslate("Quillory", "Continue")
                leading: Orb { size: 12; live: false }
                ToolTip.visible: hovered; ToolTip.delay: 600
                ToolTip.text: qsTranslate("Quillory", "Dictate more onto this note")
                onClicked: bar.model.continueDictation()
            }
            Divider { anchors.verticalCenter: parent.verticalCenter }
            BarButton {
                objectName: "insertButton"
                kind: "primary"; barHeight: 30
                text: qsTranslate("Quillory", "Insert")
                leading: Symbol { name: "arrow.turn.down.left"; size: 11.5; color: Tokens.surface }
                ToolTip.visible: hovered; ToolTip.delay: 600
                ToolTip.text: qsTranslate("Quillory", "Insert into the last app you used (↵)")
                onClicked: bar.model.insert()
            }
            BarButton {
                objectName: "copyButton"
                kind: "plain"; barHeight: 30
                text: bar.model.copied ? qsTranslate("Quillory", "Copied") : qsTranslate("Quillory", "Copy")
                leading: Symbol { name: bar.model.copied ? "checkmark" : "doc.on.doc"; size: 11.5; color: bar.model.copied ? Tokens.success : Tokens.ink }
                ToolTip.visible: hovered; ToolTip.delay: 600
                ToolTip.text: qsTranslate("Quillory", "Copy the note (Shift+Ctrl+C)")
                onClicked: bar.model.copy()
            }
            BarButton {
                objectName: "rewriteButton"
                kind: "plain"; barHeight: 30
                enabled: !bar.model.isEditing
                opacity: enabled ? 1 : 0.45
                text: qsTranslate("Quillory", "Rewrite")
                leading: AIGlyph { size: 12 }
                onClicked: bar.workspace.isRewriteOpen = !bar.workspace.isRewriteOpen
            }
            AbstractButton {
                id: more
                objectName: "moreButton"
                width: 30; height: 30
                anchors.verticalCenter: parent.verticalCenter
                Accessible.role: Accessible.ButtonMenu
                Accessible.name: qsTranslate("Quillory", "More")
                function accessiblePressAction() { if (enabled) clicked() }
                contentItem: Item { Symbol { anchors.centerIn: parent; name: "ellipsis"; size: 13; color: Tokens.inkSecondary } }
                onClicked: moreMenu.open()
                // Above the button, its right edge on the button's.
                PopupMenu {
                    id: moreMenu
                    objectName: "moreMenu"
                    x: more.width - width
                    y: -height - 6
                    PopupMenuItem { objectName: "makeTodos"; text: qsTranslate("Quillory", "Make to-dos"); enabled: bar.model.canMakeTodos; onTriggered: bar.model.makeTodos() }
                    PopupMenuItem {
                        objectName: "revertItem"
                        visible: bar.model.canRevert
                        height: visible ? implicitHeight : 0
                        text: qsTranslate("Quillory", "Revert to dictation")
                        onTriggered: bar.model.revert()
                    }
                    PopupMenuSeparator {}
                    PopupMenuItem { objectName: "copyMarkdown"; text: qsTranslate("Quillory", "Copy as Markdown"); onTriggered: bar.model.copyAsMarkdown() }
                    PopupMenuSeparator {}
                    PopupMenuItem {
                        objectName: "deleteItem"
                        text: qsTranslate("Quillory", "Delete note")
                        destructive: true
                        onTriggered: bar.model.deleteNote()
                    }
                }
            }
        }
    }

    Component {
        id: recordingRow
        Row {
            spacing: 8
            Item { width: 18; height: 30; LiveDot { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; size: 8; active: !bar.model.isPaused } }
            Text {
                objectName: "elapsed"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(34, implicitWidth)
                text: bar.model.elapsedText
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.appFont(12, Font.Medium, true)
                color: Tokens.ink
            }
            Item {
                width: levels.width + 12; height: 30
                LevelBars { id: levels; anchors.centerIn: parent; level: bar.model.level; paused: bar.model.isPaused; count: 22; barHeight: 20 }
            }
            IconButton {
                objectName: "pauseButton"
                anchors.verticalCenter: parent.verticalCenter
                size: 28
                systemName: bar.model.isPaused ? "play.fill" : "pause.fill"
                help: bar.model.isPaused ? qsTranslate("Quillory", "Resume recording") : qsTranslate("Quillory", "Pause recording")
                onClicked: bar.model.pauseOrResume()
            }
            BarButton {
                objectName: "stopButton"
                kind: "primary"; barHeight: 30
                anchors.verticalCenter: parent.verticalCenter
                text: qsTranslate("Quillory", "Stop")
                keys: "↵"
                onClicked: bar.model.continueDictation()
            }
            IconButton {
                objectName: "cancelButton"
                anchors.verticalCenter: parent.verticalCenter
                size: 28
                systemName: "xmark"
                help: qsTranslate("Quillory", "Cancel (Esc)")
                onClicked: bar.model.cancelRecording()
            }
        }
    }

    Component {
        id: progressRow
        Row {
            spacing: 10
            leftPadding: 10
            rightPadding: 10
            AISpinner { anchors.verticalCenter: parent.verticalCenter; size: 15; lineWidth: 2.5 }
            ShimmerText { objectName: "progressText"; anchors.verticalCenter: parent.verticalCenter; text: bar.model.progressText }
        }
    }

    Component {
        id: reviewRow
        Row {
            spacing: 2
            Item { width: 23; height: 30; AIGlyph { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; size: 13 } }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 6; rightPadding: 6
                text: qsTranslate("Quillory", "Rewritten as %1").arg(bar.workspace.reviewLabel)
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.appFont(13, Font.Normal)
                color: Tokens.inkSecondary
            }
            BarButton {
                objectName: "compareRewrite"
                kind: "plain"; barHeight: 30
                anchors.verticalCenter: parent.verticalCenter
                text: bar.workspace.reviewComparing ? qsTranslate("Quillory", "Hide changes") : qsTranslate("Quillory", "Compare")
                onClicked: bar.workspace.toggleComparing()
            }
            Divider { anchors.verticalCenter: parent.verticalCenter }
            BarButton {
                objectName: "undoRewrite"
                kind: "plain"; barHeight: 30
                anchors.verticalCenter: parent.verticalCenter
                text: qsTranslate("Quillory", "Undo")
                keys: "esc"
                onClicked: bar.workspace.undoRewrite()
            }
            BarButton {
                objectName: "keepRewrite"
                kind: "primary"; barHeight: 30
                anchors.verticalCenter: parent.verticalCenter
                text: qsTranslate("Quillory", "Keep")
                keys: "↵"
                onClicked: bar.workspace.keepRewrite()
            }
        }
    }

    Component {
        id: failedRow
        Row {
            spacing: 8
            Item { width: 24; height: 30; Symbol { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; name: "exclamationmark.triangle.fill"; size: 13; color: Tokens.warning } }
            Text {
                objectName: "failureText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 260)
                text: bar.model.failureText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Tokens.textScale, Tokens.appFont(12.5, Font.Normal)
                color: Tokens.inkSecondary
            }
            BarButton { objectName: "retryButton"; kind: "primary"; barHeight: 30; anchors.verticalCenter: parent.verticalCenter; text: bar.model.retryTitle; onClicked: bar.model.retry() }
            BarButton { objectName: "discardButton"; kind: "plain"; barHeight: 30; anchors.verticalCenter: parent.verticalCenter; text: qsTranslate("Quillory", "Discard"); onClicked: bar.model.discard() }
        }
    }
}
