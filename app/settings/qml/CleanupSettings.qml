// The rewrite page, root of the AI & Styles section: automatic clean-up, its strength and default
// rewrite, the rewrites the palette may suggest, when and where the palette shows, the command
// bar's shortcut and the clean-up model. Every list comes from CleanupSettingsModel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "AI & Styles")

    CardSection {
        title: qsTranslate("Quillory", "Personalization")
        SettingsLinkRow {
            objectName: "personalizationRow"
            navigation: page.navigation
            destination: "personalization"
            title: qsTranslate("Quillory", "Modes, apps & snippets")
            subtitle: qsTranslate("Quillory", "Choose how dictation is written")
            icon: "slider.horizontal.3"
            value: page.model.activeModeTitle
        }
    }

    CardSection {
        footer: qsTranslate("Quillory", "A cleanup pass sends the transcript to a chat model and puts back what it returns. The dictation is kept, so any note can be reverted to what you actually said.")
        SettingsSwitchRow {
            target: page.model
            key: "autoCleanup"
            title: qsTranslate("Quillory", "Clean up every note")
            subtitle: qsTranslate("Quillory", "Runs as soon as a note is transcribed")
            icon: "wand.and.sparkles"
            tileColor: Tokens.violet
        }
    }

    CardSection {
        title: qsTranslate("Quillory", "Cleanup strength")
        footer: qsTranslate("Quillory", "Applies to Fix it up, Casual message and Smart. For your exact words with no AI at all, choose the Raw dictation mode.")
        ChoiceList {
            rows: page.model.strengthRows
            tintOf: row => Tokens.violet
            onChosen: index => page.model.selectStrength(page.model.strengthRows[index].id)
        }
    }

    CardSection {
        title: qsTranslate("Quillory", "Default rewrite")
        ChoiceList {
            rows: page.model.defaultActionRows
            tintOf: row => Tokens.violet
            onChosen: index => page.model.selectDefaultAction(page.model.defaultActionRows[index].id)
        }
    }

    CardSection {
        title: qsTranslate("Quillory", "Suggested rewrites")
        footer: qsTranslate("Quillory", "The rewrites the palette and the style chips may suggest. The five that suit the app you are in, and the ones you use most there, are shown. Switched-off ones stay in the More menu and the Command bar.")
        Repeater {
            model: page.model.paletteActionRows
            ColumnLayout {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                RowDivider { visible: index > 0 }
                SettingsRow {
                    title: modelData.title
                    subtitle: modelData.subtitle
                    icon: modelData.icon
                    tileStyle: "soft"
                    tileColor: Tokens.violet
                    trailingIsControl: true
                    SettingsSwitchStyle {
                        checked: modelData.on
                        onToggled: page.model.setPaletteActionShown(modelData.id, checked)
                    }
                }
            }
        }
    }

    CardSection {
        title: qsTranslate("Quillory", "Action palette")
        footer: page.model.paletteFooter
        ChoiceList {
            rows: page.model.timingRows
            tintOf: row => Tokens.accent
            onChosen: index => page.model.selectTiming(page.model.timingRows[index].id)
        }
    }

    CardSection {
        title: qsTranslate("Quillory", "Palette position")
        ChoiceList {
            rows: page.model.placementRows
            tintOf: row => Tokens.accentGreen
            onChosen: index => page.model.selectPlacement(page.model.placementRows[index].id)
        }
    }

    CardSection {
        objectName: "commandBarCard"
        title: qsTranslate("Quillory", "Command bar")
        footer: qsTranslate("Quillory", "Changes the selected text in any app: type what you want, or hold the shortcut and say it. You see the change before it is applied. With nothing selected it edits your last dictation, or text you paste in.")
        SettingsRow {
            objectName: "paletteCommandNotice"
            visible: page.model.paletteCommandNotice !== ""
            title: qsTranslate("Quillory", "Bind the command bar in your desktop")
            subtitle: page.model.paletteCommandNotice
            icon: "exclamationmark.triangle.fill"
            tileStyle: "solid"
            tileColor: Tokens.accentAmber
        }
        SettingsSwitchRow {
            visible: page.model.paletteCommandNotice === ""
            target: page.model
            key: "paletteShortcutEnabled"
            title: qsTranslate("Quillory", "Summon with a shortcut")
            subtitle: page.model.summonSubtitle
            icon: "wand.and.stars"
        }
        RowDivider { visible: page.model.paletteShortcutEnabled && page.model.paletteCommandNotice === "" }
        RowLayout {
            objectName: "paletteShortcutRow"
            visible: page.model.paletteShortcutEnabled && page.model.paletteCommandNotice === ""
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 12
            IconTile { systemName: "keyboard"; tileStyle: "soft"; tint: Tokens.accent; size: 32 }
            Text {
                text: qsTranslate("Quillory", "Palette shortcut")
                font: Tokens.appFont(13, Font.Medium)
                color: Tokens.ink
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            Loader {
                active: page.model.paletteCapture !== null
                sourceComponent: ShortcutCaptureButton { model: page.model.paletteCapture }
            }
        }
        Text {
            objectName: "clashNote"
            visible: page.model.paletteShortcutEnabled && page.model.shortcutClash && page.model.paletteCommandNotice === ""
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.bottomMargin: 12
            text: qsTranslate("Quillory", "Pick a different chord than the dictation shortcut.")
            font: Tokens.appFont(11, Font.Normal)
            color: Tokens.danger
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "menuKeyNote"
            visible: page.model.menuKeyNote !== "" && !page.model.shortcutClash && page.model.paletteCommandNotice === ""
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.bottomMargin: 12
            text: page.model.menuKeyNote
            textFormat: Text.PlainText
            font: Tokens.appFont(11, Font.Normal)
            color: Tokens.inkSecondary
            wrapMode: Text.Wrap
        }
    }

    Loader {
        objectName: "commandModelsCard"
        Layout.fillWidth: true
        active: page.model.commandModels !== null
        visible: active
        sourceComponent: CommandModelSettings {
            model: page.model.commandModels
            navigation: page.navigation
        }
    }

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
        objectName: "modelCard"
        visible: !page.model.usesOpenRouter
        title: qsTranslate("Quillory", "Model")
        footer: qsTranslate("Quillory", "Any chat model on the base URL in API keys. Cleanup is an editing job, so a small model is usually enough.")
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8
            TextField {
                id: modelField
                objectName: "cleanupModelField"
                Layout.fillWidth: true
                padding: 12
                leftPadding: 12
                placeholderText: "gpt-4o-mini"
                placeholderTextColor: Tokens.inkTertiary
                font: Tokens.appFont(12.5, Font.Normal, true)
                color: Tokens.ink
                background: Rectangle { radius: 10; color: (Tokens.dark, Tokens.primaryAt(0.06)) }
                text: page.model.cleanupModel
                Accessible.name: qsTranslate("Quillory", "Model")
                onTextEdited: page.model.cleanupModel = text
            }
            SettingsTextButton {
                objectName: "resetModelButton"
                visible: page.model.canResetModel
                text: page.model.resetModelLabel
                onClicked: page.model.resetModel()
            }
        }
    }
}
