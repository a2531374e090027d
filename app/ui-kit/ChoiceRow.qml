// One row of a single-choice list: a settings row with a soft icon tile and a check mark. The mark
// is always laid out (invisible at 60 % size when the row is not chosen), so choosing another row
// never shifts a title. `clicked` is the row's action: the page writes the option into its
// setting, which stores it (again, when it was already chosen) and runs its follow-up.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

AbstractButton {
    id: choice
    property string title
    property string subtitle
    property string symbol
    property color tint: Tokens.accent
    property bool isSelected: false

    Layout.fillWidth: true
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    padding: 0
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: subtitle.length > 0 ? title + ", " + subtitle : title
    Accessible.selected: isSelected
    function accessiblePressAction() { if (choice.enabled) choice.clicked() }

    contentItem: PressableStyle {
        pressed: choice.down
        SettingsRow {
            id: row
            width: choice.width
            height: choice.height
            title: choice.title
            subtitle: choice.subtitle
            icon: choice.symbol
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
