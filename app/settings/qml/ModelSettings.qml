// The cloud transcription model page over ModelSettingsModel: the provider, then with OpenAI one
// of its transcription models and with OpenRouter the model row that opens the picker.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Model")

    ProviderPicker {
        rows: page.model.providerRows
        onChosen: (provider) => page.model.chooseProvider(provider)
    }
    OpenRouterModelRow {
        objectName: "openRouterCard"
        visible: page.model.usesOpenRouter && page.model.openRouterRow !== null
        model: page.model.openRouterRow
        navigation: page.navigation
    }
    CardSection {
        objectName: "openAIModels"
        visible: !page.model.usesOpenRouter
        title: qsTranslate("Quillory", "Model")
        footer: qsTranslate("Quillory", "Choose a file transcription model. Live models are selected in Transcription options. Prices are estimates in USD; availability depends on your account.")
        ChoiceList {
            rows: page.model.modelRows
            tintOf: function(row) { return row.tint === "amber" ? Tokens.warning : Tokens.violet }
            onChosen: (index) => page.model.chooseModel(rows[index].id)
        }
    }
}
