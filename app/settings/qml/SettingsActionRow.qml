// A settings row that is a button (an action or a link): the whole row is clickable, pressing
// shrinks and dims it, and the trailing view (a chevron, the "leaves the window" glyph) is the
// caller's. The root is an item, not the button: a button's own "icon" cannot be redeclared.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

Item {
    id: action
    property string title
    property string subtitle
    property string icon
    property string tileStyle: "soft"
    property color tileColor: Tokens.accent
    default property alias trailing: row.trailing
    signal clicked()

    Layout.fillWidth: true
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    AbstractButton {
        function accessiblePressAction() { if (button.enabled) button.clicked() }  // a screen reader's press
        id: button
        anchors.fill: parent
        padding: 0
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: action.subtitle.length > 0 ? action.title + ", " + action.subtitle : action.title
        onClicked: action.clicked()

        contentItem: PressableStyle {
            pressed: button.down
            SettingsRow {
                id: row
                width: button.width
                height: button.height
                title: action.title
                subtitle: action.subtitle
                icon: action.icon
                tileStyle: action.tileStyle
                tileColor: action.tileColor
            }
        }
        background: Item {}
    }
}
