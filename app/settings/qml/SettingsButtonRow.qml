// A settings row that is a button: pressing it runs `clicked` (a sync, an export, a deletion after
// its confirmation). No chevron unless the page puts one in `trailing`; `tint` colours the title
// of a destructive row. Disabled, it is drawn at half opacity.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

AbstractButton {
    function accessiblePressAction() { if (button.enabled) button.clicked() }  // a screen reader's press
    id: button
    property string title
    property string subtitle
    property string symbol
    property string tileStyle: "solid"
    property color tileColor: Tokens.accent
    property color tint: Tokens.primary
    default property alias trailing: row.trailing

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight
    padding: 0
    hoverEnabled: true
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.Button
    Accessible.name: subtitle.length > 0 ? title + ", " + subtitle : title
    background: Item {}
    contentItem: PressableStyle {
        pressed: button.down
        SettingsRow {
            id: row
            width: button.width
            height: button.height
            title: button.title
            subtitle: button.subtitle
            icon: button.symbol
            tileStyle: button.tileStyle
            tileColor: button.tileColor
            tint: button.tint
        }
    }
}
