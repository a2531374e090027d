// A settings row that is a button (an action or a link): the whole row is clickable, pressing
// shrinks and dims it, and the trailing view (a chevron, the "leaves the window" glyph) is the
// caller's.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

AbstractButton {
    id: action
    property string title
    property string subtitle
    property string icon
    property string tileStyle: "soft"
    property color tileColor: Tokens.accent
    default property alias trailing: row.trailing

    Layout.fillWidth: true
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    padding: 0
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: subtitle.length > 0 ? title + ", " + subtitle : title

    contentItem: PressableStyle {
        pressed: action.down
        SettingsRow {
            id: row
            width: action.width
            height: action.height
            title: action.title
            subtitle: action.subtitle
            icon: action.icon
            tileStyle: action.tileStyle
            tileColor: action.tileColor
        }
    }
    background: Item {}
}
