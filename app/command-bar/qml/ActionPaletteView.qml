// The action palette over ActionPaletteModel: the dictated text (one line, or an editor when
// editing is allowed), a field for an instruction of one's own, the actions offered and "More…";
// while a picked action runs, only "Rewriting…". Escape and closing are the controller's.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

Item {
    id: paletteView
    required property QtObject model
    readonly property color quietFill: (Tokens.dark, Tokens.primaryAt(0.06))
    // Whether the desktop blends the window with what lies below it. Without a compositor the
    // card is an opaque panel with square corners: its translucent fill would show as flat grey,
    // and the window's shape, which has no soft edge, would leave rounded corners jagged.
    property bool composited: true
    // The window is cut to this card.
    readonly property real cornerRadius: composited ? 14 : 0

    width: 300
    implicitWidth: 300
    implicitHeight: column.implicitHeight + 24

    HoverHandler { onHoveredChanged: paletteView.model.setHovered(hovered) }

    Rectangle {
        anchors.fill: parent
        radius: paletteView.cornerRadius
        readonly property color edge: Tokens.primaryAt(Tokens.increaseContrast ? 0.32 : 0.14)
        objectName: "card"
        // Opaque with a compositor too: nothing blurs what lies behind.
        color: Tokens.surfaceRaised
        border.width: 1
        // The outline lies over the window's transparent clear colour: opaque without a compositor.
        border.color: paletteView.composited ? edge : Qt.tint(Tokens.surfaceRaised, edge)
    }

    // Dragging the header row (not its close button) moves the palette.
    WindowDragArea {
        objectName: "dragArea"
        width: paletteView.width
        height: column.y + header.height + column.spacing / 2
    }

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: paletteView.width - 24
        spacing: 8

        RowLayout {
            id: header
            Layout.fillWidth: true
            spacing: 8
            Symbol { name: "sparkles"; size: 12; color: Tokens.accentGradient[0] }
            Text {
                Layout.fillWidth: true
                text: qsTr("Rewrite")
                font: Tokens.textStyle("caption", Font.DemiBold)
                color: Tokens.inkSecondary
            }
            AbstractButton {
                function accessiblePressAction() { if (enabled) clicked() }  // a screen reader's press
                objectName: "dismissButton"
                enabled: !paletteView.model.isWorking
                implicitWidth: 18
                implicitHeight: 18
                Accessible.name: qsTr("Close")
                contentItem: Symbol { name: "xmark"; size: 10; color: Tokens.inkSecondary }
                onClicked: paletteView.model.dismiss()
            }
        }

        Text {
            objectName: "preview"
            visible: !paletteView.model.allowsEditing
            Layout.fillWidth: true
            text: paletteView.model.previewText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            font: Tokens.textStyle("callout")
            color: Tokens.ink
        }
        RowLayout {
            visible: paletteView.model.allowsEditing
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: qsTr("Type or paste the text to rewrite.")
                font: Tokens.textStyle("caption")
                color: Tokens.inkSecondary
            }
            AbstractButton {
                function accessiblePressAction() { if (enabled) clicked() }
                objectName: "pasteButton"
                Accessible.name: pasteLabel.text
                implicitWidth: pasteLabel.implicitWidth
                implicitHeight: pasteLabel.implicitHeight
                contentItem: Text {
                    id: pasteLabel
                    text: qsTr("Paste")
                    font: Tokens.textStyle("caption", Font.DemiBold)
                    color: Tokens.ink
                }
                onClicked: paletteView.model.paste()
            }
        }
        Rectangle {
            visible: paletteView.model.allowsEditing
            Layout.fillWidth: true
            implicitHeight: Math.max(48, Math.min(110, editor.implicitHeight + 12))
            radius: 10
            color: paletteView.quietFill
            TextArea {
                id: editor
                Accessible.name: qsTr("Text to change")
                anchors.fill: parent
                anchors.margins: 6
                text: paletteView.model.text
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                background: null
                padding: 0
                font: Tokens.textStyle("callout")
                color: Tokens.ink
                onTextChanged: if (text !== paletteView.model.text) paletteView.model.text = text
            }
        }

        RowLayout {
            objectName: "working"
            visible: paletteView.model.isWorking
            spacing: 8
            KitBusyIndicator { running: visible; implicitWidth: 16; implicitHeight: 16 }
            Text {
                text: qsTr("Rewriting…")
                font: Tokens.textStyle("caption", Font.DemiBold)
                color: Tokens.inkSecondary
            }
        }

        Rectangle {
            objectName: "promptRow"
            visible: !paletteView.model.isWorking && paletteView.model.hasText
            Layout.fillWidth: true
            implicitHeight: promptRow.implicitHeight + 16
            radius: 10
            color: paletteView.quietFill
            RowLayout {
                id: promptRow
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 8
                Symbol { name: "text.cursor"; size: 11; color: Tokens.inkSecondary }
                TextField {
                    id: prompt
                    objectName: "promptField"
                    Accessible.name: qsTr("Instruction")
                    Layout.fillWidth: true
                    Layout.minimumHeight: 18
                    placeholderText: qsTr("Tell it what to do…")
                    placeholderTextColor: Tokens.inkTertiary
                    background: null
                    padding: 0
                    leftPadding: 0
                    font: Tokens.textStyle("callout")
                    color: Tokens.ink
                    onActiveFocusChanged: activeFocus ? paletteView.model.promptFocused() : paletteView.model.promptEnded()
                    onTextEdited: paletteView.model.customPrompt = text
                    onAccepted: paletteView.model.submitPrompt(text)
                }
                AbstractButton {
                    function accessiblePressAction() { if (enabled) clicked() }
                    objectName: "sendButton"
                    enabled: paletteView.model.canSubmitPrompt
                    implicitWidth: 16
                    implicitHeight: 16
                    ToolTip.text: qsTr("Press Return to rewrite")
                    ToolTip.visible: hovered
                    Accessible.name: qsTr("Rewrite")
                    contentItem: Symbol {
                        name: "arrow.turn.down.left"
                        size: 11
                        color: paletteView.model.canSubmitPrompt ? Tokens.ink : Tokens.inkSecondary
                    }
                    onClicked: paletteView.model.submitPrompt(paletteView.model.customPrompt)
                }
            }
        }

        ColumnLayout {
            objectName: "actions"
            visible: !paletteView.model.isWorking && paletteView.model.hasText
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: paletteView.model.actions
                AbstractButton {
                    function accessiblePressAction() { if (enabled) clicked() }
                    id: actionButton
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    implicitHeight: actionRow.implicitHeight + 16
                    hoverEnabled: true
                    Accessible.name: modelData.title
                    background: Rectangle { radius: 10; color: actionButton.hovered ? (Tokens.dark, Tokens.primaryAt(0.1)) : paletteView.quietFill }
                    leftPadding: 12
                    rightPadding: 12
                    contentItem: RowLayout {
                        id: actionRow
                        spacing: 8
                        Symbol { Layout.preferredWidth: 16; name: modelData.symbol; size: 12; color: Tokens.ink }
                        Text {
                            Layout.fillWidth: true
                            text: modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Tokens.textStyle("subheadline", Font.DemiBold)
                            color: Tokens.ink
                        }
                    }
                    onClicked: paletteView.model.pick(index)
                }
            }
            AbstractButton {
                function accessiblePressAction() { if (enabled) clicked() }
                objectName: "moreRow"
                Layout.fillWidth: true
                implicitHeight: moreRow.implicitHeight + 16
                Accessible.name: qsTr("More…")
                leftPadding: 12
                rightPadding: 12
                contentItem: RowLayout {
                    id: moreRow
                    spacing: 8
                    Symbol { Layout.preferredWidth: 16; name: "slider.horizontal.3"; size: 12; color: Tokens.inkSecondary }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("More…")
                        font: Tokens.textStyle("subheadline", Font.DemiBold)
                        color: Tokens.inkSecondary
                    }
                    Text {
                        visible: paletteView.model.moreShortcut.length > 0
                        text: paletteView.model.moreShortcut
                        textFormat: Text.PlainText
                        font: Tokens.textStyle("caption", Font.DemiBold)
                        color: Tokens.inkSecondary
                    }
                }
                onClicked: paletteView.model.more()
            }
        }
    }
}
