// The rewrite picker: a field for a one-off instruction above the rewrite actions. Return rewrites
// with the typed instruction, else with the highlighted action; Up and Down move the highlight
// (wrapping); Escape closes it. Opening it again starts afresh.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Rectangle {
    id: picker
    required property QtObject workspace
    property string noteId
    property int highlighted: 0
    readonly property var actions: workspace.rewriteActions
    width: 280
    height: column.implicitHeight + 10
    radius: 14
    color: Tokens.surfaceRaised
    border.width: 1
    border.color: Tokens.primaryAt(Tokens.strokeOpacity)

    function pick(actionId, instruction) {
        picker.workspace.isRewriteOpen = false
        picker.workspace.rewrite(picker.noteId, actionId, instruction)
    }
    onVisibleChanged: if (visible) { field.text = ""; highlighted = 0; field.forceActiveFocus() }

    Column {
        id: column
        x: 5; y: 5
        width: parent.width - 10
        spacing: 2
        Rectangle {
            width: parent.width
            height: 36
            radius: 9
            color: Tokens.surfaceRaised
            border.width: 1
            border.color: Tokens.primaryAt(Tokens.strokeOpacity)
            Symbol { id: glyph; x: 10; anchors.verticalCenter: parent.verticalCenter; name: "sparkles"; size: 12; color: Tokens.violet }
            TextField {
                id: field
                objectName: "instructionField"
                anchors.left: glyph.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: qsTranslate("Quillory", "Describe a change…")
                background: null
                padding: 4
                leftPadding: 4
                font: Tokens.textScale, Tokens.appFont(13)
                color: Tokens.ink
                placeholderTextColor: Tokens.inkTertiary
                Accessible.name: qsTranslate("Quillory", "Describe a change…")
                Keys.onUpPressed: (event) => { if (picker.actions.length > 0) picker.highlighted = (picker.highlighted - 1 + picker.actions.length) % picker.actions.length; else event.accepted = false }
                Keys.onDownPressed: (event) => { if (picker.actions.length > 0) picker.highlighted = (picker.highlighted + 1) % picker.actions.length; else event.accepted = false }
                Keys.onEscapePressed: picker.workspace.isRewriteOpen = false
                Keys.onReturnPressed: {
                    if (text.trim().length > 0) picker.pick("", text)
                    else if (picker.highlighted >= 0 && picker.highlighted < picker.actions.length) picker.pick(picker.actions[picker.highlighted].id, "")
                }
            }
        }
        Text {
            leftPadding: 9
            topPadding: 8
            bottomPadding: 4
            text: qsTranslate("Quillory", "Rewrite as")
            textFormat: Text.PlainText
            font: Tokens.textScale, Tokens.appFont(11, Font.Medium)
            color: Tokens.inkTertiary
        }
        Repeater {
            model: picker.actions
            AbstractButton {
                id: row
                required property var modelData
                required property int index
                objectName: "action-" + modelData.id
                width: column.width
                height: 30
                hoverEnabled: true
                onHoveredChanged: if (hovered) picker.highlighted = index
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title
                function accessiblePressAction() { if (enabled) clicked() }
                onClicked: picker.pick(modelData.id, "")
                background: Rectangle { radius: 8; color: row.index === picker.highlighted ? Tokens.primaryAt(Tokens.neutralFillOpacity) : "transparent" }
                contentItem: Item {
                    Symbol { id: icon; x: 9; anchors.verticalCenter: parent.verticalCenter; name: row.modelData.symbol; size: 12; color: Tokens.inkTertiary }
                    Text {
                        anchors.left: icon.right
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.title
                        textFormat: Text.PlainText
                        font: Tokens.textScale, Tokens.appFont(13)
                        color: Tokens.ink
                    }
                }
            }
        }
    }
}
