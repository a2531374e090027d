// The rows of a single-choice list inside a card: one ChoiceRow per entry of `rows` (maps with
// "title", "subtitle", "icon", "selected"), a divider between two rows and none after the last.
// `tintOf` gives a row's tile colour; a click reports the row's index.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

ColumnLayout {
    id: list
    property var rows: []
    property var tintOf: function(row) { return Tokens.accent }
    signal chosen(int index)
    Layout.fillWidth: true
    spacing: 0
    Repeater {
        model: list.rows
        ColumnLayout {
            required property var modelData
            required property int index
            Layout.fillWidth: true
            spacing: 0
            ChoiceRow {
                title: modelData.title
                subtitle: modelData.subtitle || ""
                symbol: modelData.icon
                tint: list.tintOf(modelData)
                isSelected: modelData.selected
                onClicked: list.chosen(index)
            }
            RowDivider { visible: index < list.rows.length - 1 }
        }
    }
}
