// The "Command bar models" card (over CommandModelSettingsModel), placed on the clean-up page:
// with OpenAI two fields for the model identifiers, with OpenRouter two rows that open the model
// picker for the command and its retries. `navigation` is the window's, which the rows push on.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

CardSection {
    id: card
    required property QtObject model
    property QtObject navigation: null

    title: qsTranslate("Quillory", "Command bar models")
    footer: card.model.footer
    // Each time the card comes on screen (the settings window keeps its page).
    property bool onScreen: false
    function noteVisibility() {
        if (visible && !onScreen) card.model.refreshCatalogIfStale()
        onScreen = visible
    }
    onVisibleChanged: noteVisibility()
    Component.onCompleted: noteVisibility()

    // A row with a title and a text field of a model identifier; every edit is stored at once.
    component ModelField: RowLayout {
        id: field
        property string title
        property string placeholder
        property string value
        signal edited(string text)
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        Layout.topMargin: 12
        Layout.bottomMargin: 12
        spacing: 12
        Text {
            text: field.title
            textFormat: Text.PlainText
            font: Tokens.appFont(13, Font.Medium)
            color: Tokens.primary
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
        TextField {
            objectName: "field"
            Layout.maximumWidth: 220
            Layout.preferredWidth: 220
            text: field.value
            placeholderText: field.placeholder
            horizontalAlignment: TextInput.AlignRight
            font: Tokens.appFont(12.5, Font.Normal, true)
            color: Tokens.primary
            placeholderTextColor: Tokens.inkTertiary
            background: Item {}
            padding: 4
            leftPadding: 4
            Accessible.name: field.title
            onTextEdited: field.edited(text)
        }
    }

    ColumnLayout {
        objectName: "openAIForm"
        visible: !card.model.usesOpenRouter
        Layout.fillWidth: true
        spacing: 0
        ModelField {
            objectName: "commandModelField"
            title: qsTranslate("Quillory", "Model")
            placeholder: "gpt-4.1-mini"
            value: card.model.commandModel
            onEdited: (text) => card.model.commandModel = text
        }
        RowDivider {}
        ModelField {
            objectName: "commandRetryModelField"
            title: qsTranslate("Quillory", "Stronger model for retries")
            placeholder: "gpt-4.1"
            value: card.model.commandRetryModel
            onEdited: (text) => card.model.commandRetryModel = text
        }
    }

    ColumnLayout {
        objectName: "openRouterForm"
        visible: card.model.usesOpenRouter
        Layout.fillWidth: true
        spacing: 0
        SettingsLinkRow {
            objectName: "commandModelRow"
            navigation: card.navigation
            destination: "openRouterModels"
            job: "command"
            title: qsTranslate("Quillory", "Model")
            subtitle: card.model.openRouterModelSubtitle
            icon: "sparkles"
            tileColor: Tokens.violet
        }
        SettingsLinkRow {
            objectName: "commandRetryModelRow"
            navigation: card.navigation
            destination: "openRouterModels"
            job: "commandRetry"
            title: qsTranslate("Quillory", "Stronger model for retries")
            subtitle: card.model.openRouterRetrySubtitle
            icon: "arrow.clockwise"
            tileColor: Tokens.violet
        }
    }
}
