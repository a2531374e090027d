// The "Provider" card: OpenAI or OpenRouter for one job, from providerPickerRows; a click reports
// the provider's raw value.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

CardSection {
    id: card
    property var rows: []
    signal chosen(string provider)
    title: qsTranslate("Quillory", "Provider")
    ChoiceList {
        rows: card.rows
        tintOf: function(row) { return row.tint === "violet" ? Tokens.violet : Tokens.accent }
        onChosen: (index) => card.chosen(card.rows[index].provider)
    }
}
