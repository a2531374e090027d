// A selectable row of a single-choice list: a settings row whose trailing check mark shows while
// it is selected. The mark always takes its place, so titles never shift when the choice moves.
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
    implicitHeight: row.implicitHeight
    hoverEnabled: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: subtitle.length > 0 ? title + ", " + subtitle : title
    Accessible.checked: isSelected
    Accessible.onPressAction: choice.clicked()
    contentItem: PressableStyle {
        pressed: choice.down
        implicitHeight: row.implicitHeight
        SettingsRow {
            id: row
            width: choice.width
            title: choice.title
            subtitle: choice.subtitle
            icon: choice.symbol
            tileStyle: "soft"
            tileColor: choice.tint
            tint: Tokens.primary
            Symbol {
                name: "checkmark"
                size: 11.25
                color: Tokens.primary
                opacity: choice.isSelected ? 1 : 0
                scale: choice.isSelected ? 1 : 0.6
                Behavior on opacity { NumberAnimation { duration: Tokens.reduceMotion ? 200 : 340; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutBack } }
                Behavior on scale { NumberAnimation { duration: Tokens.reduceMotion ? 200 : 340; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutBack } }
            }
        }
    }
}
