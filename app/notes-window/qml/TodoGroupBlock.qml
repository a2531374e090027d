// One group of a to-do plan: its title in capitals and its items, each with a tick box, the
// title (struck through when done) and detail, the time, and the prompt that opens under it.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Column {
    id: block
    required property var group
    signal toggle(string id)
    signal togglePrompt(string id)
    signal copyPrompt(string id)
    spacing: 8

    Text {
        text: block.group.title
        textFormat: Text.PlainText
        font: Tokens.textScale, Tokens.textStyle("caption", Font.DemiBold)
        color: Tokens.inkSecondary
    }
    Repeater {
        model: block.group.items
        Column {
            id: item
            required property var modelData
            width: block.width
            spacing: 8
            Item {
                width: parent.width
                height: Math.max(texts.implicitHeight, 20)
                // The box shows the stored tick; a click asks for the change and the stored
                // note brings it back.
                CheckBox {
                    id: tick
                    objectName: "todo-" + item.modelData.title
                    width: 20; height: 20
                    padding: 0
                    checked: item.modelData.done
                    nextCheckState: function() { return tick.checkState }
                    Accessible.name: item.modelData.title
                    function accessiblePressAction() { if (tick.enabled) block.toggle(item.modelData.id) }
                    function accessibleToggleAction() { if (tick.enabled) block.toggle(item.modelData.id) }
                    indicator: Item {
                        width: 20; height: 20
                        Symbol {
                            anchors.centerIn: parent
                            name: item.modelData.done ? "checkmark.circle.fill" : "circle"
                            size: 17
                            color: item.modelData.done ? Tokens.success : Tokens.inkSecondary
                        }
                    }
                    contentItem: Item {}
                    onClicked: block.toggle(item.modelData.id)
                }
                Column {
                    id: texts
                    x: 32
                    width: parent.width - x - trailing.width - (trailing.width > 0 ? 12 : 0)
                    spacing: 2
                    TextEdit {
                        width: parent.width
                        readOnly: true
                        selectByMouse: true
                        text: item.modelData.title
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        font: {
                            const body = (Tokens.textScale, Tokens.textStyle("body"))
                            return Qt.font({ family: body.family, pointSize: body.pointSize, weight: body.weight, strikeout: item.modelData.done })
                        }
                        color: item.modelData.done ? Tokens.inkSecondary : Tokens.ink
                    }
                    TextEdit {
                        visible: item.modelData.detail.length > 0
                        width: parent.width
                        readOnly: true
                        selectByMouse: true
                        text: item.modelData.detail
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        font: Tokens.textScale, Tokens.textStyle("footnote")
                        color: Tokens.inkSecondary
                    }
                }
                Row {
                    id: trailing
                    anchors.right: parent.right
                    spacing: 8
                    Chip {
                        visible: item.modelData.time.length > 0
                        text: item.modelData.time
                        systemImage: "clock"
                        tint: Tokens.inkSecondary
                    }
                    AbstractButton {
                        objectName: "promptToggle-" + item.modelData.title
                        visible: item.modelData.prompt.length > 0
                        width: 20; height: 20
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTranslate("Quillory", "Show prompt")
                        function accessiblePressAction() { if (enabled) clicked() }
                        contentItem: Item {
                            Symbol { anchors.centerIn: parent; name: "text.bubble"; size: 14; color: item.modelData.expanded ? Tokens.violet : Tokens.inkSecondary }
                        }
                        onClicked: block.togglePrompt(item.modelData.id)
                    }
                }
            }
            // The prompt, lined up under the title.
            Rectangle {
                visible: item.modelData.expanded
                x: 28
                width: parent.width - 28
                height: visible ? promptColumn.implicitHeight + 24 : 0
                radius: 10
                color: Qt.rgba(Tokens.violet.r, Tokens.violet.g, Tokens.violet.b, 0.08)
                Column {
                    id: promptColumn
                    x: 12; y: 12
                    width: parent.width - 24
                    spacing: 8
                    TextEdit {
                        width: parent.width
                        readOnly: true
                        selectByMouse: true
                        text: item.modelData.prompt
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        font: Tokens.textScale, Tokens.textStyle("callout")
                        color: Tokens.ink
                    }
                    BarButton {
                        objectName: "copyPrompt-" + item.modelData.title
                        kind: "plain"
                        barHeight: 22
                        text: item.modelData.copied ? qsTranslate("Quillory", "Copied") : qsTranslate("Quillory", "Copy prompt")
                        leading: Symbol {
                            name: item.modelData.copied ? "checkmark" : "doc.on.doc"
                            size: 11
                            color: item.modelData.copied ? Tokens.success : Tokens.violet
                        }
                        onClicked: block.copyPrompt(item.modelData.id)
                    }
                }
            }
        }
    }
}
