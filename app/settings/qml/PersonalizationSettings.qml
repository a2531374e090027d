// The personalisation page: the active writing mode, tying it to the application dictation last
// went into, saving and deleting modes, and the voice snippets. Everything comes from
// PersonalizationSettingsModel, the typed texts of the two forms included.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Personalization")

    // The context menu of a saved mode or snippet: one destructive item.
    component DeleteMenu: Menu {
        id: menu
        property string label
        signal chosen()
        padding: 4
        background: Rectangle {
            implicitWidth: 180
            radius: 8
            color: Tokens.controlFill
            border.width: 1
            border.color: Tokens.hairline
        }
        PopupMenuItem {
            id: deleteItem
            destructive: true
            text: menu.label
            onTriggered: menu.chosen()
            contentItem: Row {
                spacing: 8
                Symbol { name: "trash"; size: 12; color: Tokens.danger; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: deleteItem.text
                    font: Tokens.appFont(12.5, Font.Normal)
                    color: Tokens.danger
                }
            }
            background: Rectangle {
                radius: 5
                color: deleteItem.highlighted ? Tokens.primaryAt(Tokens.neutralFillOpacity) : "transparent"
            }
        }
    }

    // A text field of a form on the control fill.
    component FormField: TextArea {
        Layout.fillWidth: true
        padding: 10
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        font: Tokens.appFont(12.5, Font.Normal)
        color: Tokens.ink
        placeholderTextColor: Tokens.inkTertiary
        background: Rectangle { radius: 8; color: (Tokens.dark, Tokens.primaryAt(0.06)) }
        Accessible.name: placeholderText
    }

    CardSection {
        title: qsTranslate("Quillory", "Active mode")
        footer: qsTranslate("Quillory", "Smart adapts automatically to messages, email, notes, and developer apps.")
        Repeater {
            model: page.model.modeRows
            ColumnLayout {
                id: modeRow
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                RowDivider { visible: index > 0 }
                ChoiceRow {
                    objectName: "mode-" + modelData.id
                    title: modelData.title
                    subtitle: modelData.subtitle
                    symbol: modelData.icon
                    tint: Tokens.accent
                    isSelected: modelData.selected
                    onClicked: page.model.selectMode(modelData.id)
                    TapHandler {
                        id: modeTap
                        enabled: modeRow.modelData.deletable
                        acceptedButtons: Qt.RightButton
                        onTapped: modeMenu.popup(modeTap.point.position)
                    }
                    DeleteMenu {
                        id: modeMenu
                        label: qsTranslate("Quillory", "Delete mode")
                        onChosen: page.model.deleteMode(modeRow.modelData.id)
                    }
                }
            }
        }
    }

    CardSection {
        objectName: "useForAppCard"
        visible: page.model.showsUseForApp
        footer: qsTranslate("Quillory", "The current mode will be selected automatically whenever dictation starts in this app.")
        SettingsButtonRow {
            objectName: "useForAppButton"
            title: page.model.useForAppTitle
            symbol: "app.badge.checkmark"
            tileColor: Tokens.accentGreen
            onClicked: page.model.useActiveModeForApp()
        }
    }

    CardSection {
        title: qsTranslate("Quillory", "Custom mode")
        footer: qsTranslate("Quillory", "Saved modes show up in the action palette and the dictation mode picker. You can also type a one-off prompt directly in the palette.")
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            TextField {
                objectName: "modeTitleField"
                Layout.fillWidth: true
                padding: 10
                leftPadding: 10
                placeholderText: qsTranslate("Quillory", "Mode name")
                font: Tokens.appFont(12.5, Font.Normal)
                color: Tokens.ink
                placeholderTextColor: Tokens.inkTertiary
                background: Rectangle { radius: 8; color: (Tokens.dark, Tokens.primaryAt(0.06)) }
                Accessible.name: placeholderText
                text: page.model.modeTitle
                onTextEdited: page.model.modeTitle = text
            }
            FormField {
                objectName: "modeInstructionField"
                placeholderText: qsTranslate("Quillory", "Describe how the text should be written")
                text: page.model.modeInstruction
                onTextChanged: if (text !== page.model.modeInstruction) page.model.modeInstruction = text
            }
            DockButton {
                objectName: "addModeButton"
                dockSize: "secondary"
                kind: "accent"
                systemName: "plus"
                text: qsTranslate("Quillory", "Add mode")
                enabled: page.model.canAddMode
                opacity: enabled ? 1 : 0.5
                onClicked: page.model.addMode()
            }
        }
    }

    CardSection {
        objectName: "snippetsCard"
        title: qsTranslate("Quillory", "Voice snippets")
        footer: qsTranslate("Quillory", "Say the trigger as the whole dictation to insert its saved expansion.")
        Repeater {
            model: page.model.snippetRows
            ColumnLayout {
                id: snippetRow
                required property var modelData
                Layout.fillWidth: true
                spacing: 0
                SettingsRow {
                    objectName: "snippet-" + snippetRow.modelData.id
                    title: snippetRow.modelData.trigger
                    subtitle: snippetRow.modelData.expansion
                    icon: "text.quote"
                    tileStyle: "soft"
                    tileColor: Tokens.violet
                }
                // The whole row asks for its menu.
                TapHandler {
                    id: snippetTap
                    acceptedButtons: Qt.RightButton
                    onTapped: snippetMenu.popup(snippetTap.point.position)
                }
                DeleteMenu {
                    id: snippetMenu
                    label: qsTranslate("Quillory", "Delete")
                    onChosen: page.model.removeSnippet(snippetRow.modelData.id)
                }
                RowDivider {}
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            TextField {
                objectName: "snippetTriggerField"
                Layout.fillWidth: true
                padding: 10
                leftPadding: 10
                placeholderText: qsTranslate("Quillory", "Spoken trigger")
                font: Tokens.appFont(12.5, Font.Normal)
                color: Tokens.ink
                placeholderTextColor: Tokens.inkTertiary
                background: Rectangle { radius: 8; color: (Tokens.dark, Tokens.primaryAt(0.06)) }
                Accessible.name: placeholderText
                text: page.model.snippetTrigger
                onTextEdited: page.model.snippetTrigger = text
            }
            FormField {
                objectName: "snippetExpansionField"
                placeholderText: qsTranslate("Quillory", "Text to insert")
                text: page.model.snippetExpansion
                onTextChanged: if (text !== page.model.snippetExpansion) page.model.snippetExpansion = text
            }
            DockButton {
                objectName: "addSnippetButton"
                dockSize: "secondary"
                kind: "accent"
                systemName: "plus"
                text: qsTranslate("Quillory", "Add snippet")
                enabled: page.model.canAddSnippet
                opacity: enabled ? 1 : 0.5
                onClicked: page.model.addSnippet()
            }
        }
    }

    CardSection {
        footer: qsTranslate("Quillory", "When you edit a transcript and correct a single word, the corrected spelling is added to Vocabulary automatically.")
        SettingsRow {
            title: qsTranslate("Quillory", "Learn from corrections")
            subtitle: qsTranslate("Quillory", "Always on, editable in Vocabulary")
            icon: "character.book.closed.fill"
            tileStyle: "solid"
            tileColor: Tokens.accentAmber
            Symbol { name: "checkmark"; size: 13; color: Tokens.accentGreen }
        }
    }
}
