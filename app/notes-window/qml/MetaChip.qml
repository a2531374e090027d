// One fact about a note in the pane's header: an optional symbol and a label in an outlined
// capsule, 26 high, without a fill. `label` holds what the chip shows after its symbol; a chip
// with only `text` shows that text.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Rectangle {
    id: chip
    property string symbol
    property string text
    property bool mono: false
    property color dot: "transparent"
    property bool hasDot: false
    property string help
    implicitWidth: row.implicitWidth + 20
    implicitHeight: Math.max(26, row.implicitHeight + 6)
    radius: height / 2
    color: "transparent"
    border.width: 1
    border.color: Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.08)
    Accessible.role: Accessible.StaticText
    Accessible.name: chip.text
    Accessible.description: chip.help

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Symbol {
            visible: chip.symbol.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: chip.symbol
            size: 10.5
            color: Tokens.inkTertiary
        }
        Rectangle {
            visible: chip.hasDot
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: chip.dot
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            font: Tokens.textScale, (chip.mono ? Tokens.appFont(11.5, Font.Normal, true) : Tokens.appFont(12, Font.Normal))
            color: chip.mono ? Tokens.ink : Tokens.inkSecondary
        }
    }
    HoverHandler { id: hover }
    ToolTip.visible: chip.help.length > 0 && hover.hovered
    ToolTip.text: chip.help
    ToolTip.delay: 600
}
