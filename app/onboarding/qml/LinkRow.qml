// A pressable step row that opens something: a soft tile, title, subtitle and a chevron.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

AbstractButton {
    id: link
    property string title
    property string subtitle
    property string symbol
    property color tileColor: Tokens.accent
    Layout.fillWidth: true
    implicitHeight: rowItem.implicitHeight
    padding: 0
    Accessible.role: Accessible.Link
    Accessible.name: title
    Accessible.description: subtitle
    function accessiblePressAction() { if (link.enabled) link.clicked() }
    background: null
    contentItem: PressableStyle {
        pressed: link.down
        pressScale: 0.99
        dim: 0.82
        StepRow {
            id: rowItem
            width: link.width
            title: link.title
            subtitle: link.subtitle
            icon: link.symbol
            tileStyle: "soft"
            tileColor: link.tileColor
            RowChevron {}
        }
    }
}
