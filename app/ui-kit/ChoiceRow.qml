// One row of a single-choice list: a settings row with a soft icon tile and a check mark. The mark
// is always laid out (invisible at 60 % size when the row is not chosen), so choosing another row
// never shifts a title. `clicked` is the row's action: the page writes the option into its
// setting, which stores it (again, when it was already chosen) and runs its follow-up.
// (An Item around the button: a button's own `icon` property cannot be replaced by the symbol name.)
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

Item {
    id: choice
    property string title
    property string subtitle
    property string icon
    property color tint: Tokens.accent
    property bool isSelected: false
    readonly property alias down: button.down
    signal clicked()

    Layout.fillWidth: true
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    AbstractButton {
        id: button
        anchors.fill: parent
        padding: 0
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: choice.subtitle.length > 0 ? choice.title + ", " + choice.subtitle : choice.title
        Accessible.selected: choice.isSelected
        onClicked: choice.clicked()

        contentItem: PressableStyle {
            pressed: button.down
            SettingsRow {
                id: row
                width: button.width
                height: button.height
                title: choice.title
                subtitle: choice.subtitle
                icon: choice.icon
                tileStyle: "soft"
                tileColor: choice.tint
                Symbol {
                    objectName: "selectionMark"
                    name: "checkmark"
                    size: 11.25
                    color: Tokens.primary
                    opacity: choice.isSelected ? 1 : 0
                    scale: choice.isSelected ? 1 : 0.6
                    Behavior on opacity { SettingsAnimation {} }
                    Behavior on scale { SettingsAnimation {} }
                }
            }
        }
        background: Item {}
    }
}
