// A selectable settings row with a check mark shown while selected.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ItemDelegate {
    id: choice
    property string title
    property string symbol
    property bool selected
    Layout.fillWidth: true
    Accessible.role: Accessible.RadioButton
    Accessible.checked: selected
    background: Rectangle { radius: 8; color: choice.hovered ? Qt.rgba(0, 0, 0, 0.04) : "transparent" }
    contentItem: SettingsRow {
        title: choice.title
        icon: choice.symbol
        tileColor: "#3ecf8e"
        Label { text: "\u2713"; visible: choice.selected; font.weight: Font.Bold }
    }
}
