// The language page: the spoken language, a language switched with English, and the interface
// language, over LanguageSettingsModel.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Language")

    CardSection {
        title: qsTranslate("Quillory", "Spoken language")
        footer: qsTranslate("Quillory", "Naming the spoken language improves accuracy and speeds up transcription.")
        ChoiceList {
            objectName: "spokenList"
            rows: page.model.spokenRows
            tintOf: function(row) { return Tokens.success }
            onChosen: (index) => page.model.chooseSpoken(rows[index].code)
        }
    }
    CardSection {
        title: qsTranslate("Quillory", "Switching between languages")
        footer: qsTranslate("Quillory", "For speaking two languages in the same recording. Each part is written in the language it was spoken in, not translated.")
        ChoiceList {
            rows: page.model.pairRows
            tintOf: function(row) { return Tokens.violet }
            onChosen: (index) => page.model.chooseSpoken(rows[index].code)
        }
    }
    CardSection {
        title: qsTranslate("Quillory", "Interface language")
        footer: qsTranslate("Quillory", "Changes Quillory's own menus and text. Separate from the spoken language above.")
        ChoiceList {
            rows: page.model.interfaceRows
            tintOf: function(row) { return Tokens.accent }
            onChosen: (index) => page.model.chooseInterface(rows[index].code)
        }
    }
}
