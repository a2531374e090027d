// The on-device models page over LocalModelSettingsModel: the built-in recogniser, the catalogue's
// models with their downloads and deletion, and the space the installed models take. Deleting
// asks first.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "On-device models")
    Component.onCompleted: page.model.appear()

    CardSection {
        title: qsTranslate("Quillory", "Engine")
        footer: qsTranslate("Quillory", "The built-in recogniser needs no download and is the fastest to start, but Whisper handles accents, jargon, and background noise noticeably better.")
        ChoiceRow {
            objectName: "builtIn"
            title: qsTranslate("Quillory", "Built-in")
            subtitle: qsTranslate("Quillory", "PocketSphinx · included with Quillory, English only")
            symbol: "waveform.badge.mic"
            tint: Tokens.success
            isSelected: page.model.builtInSelected
            onClicked: page.model.chooseBuiltIn()
        }
    }

    CardSection {
        title: qsTranslate("Quillory", "Whisper models")
        footer: qsTranslate("Quillory", "Weights from OpenAI's Whisper, converted by Halvane and downloaded from Hugging Face — all of it MIT-licensed. Once a model is here, dictation on it works with the network off.")
        Repeater {
            model: page.model.rows
            ColumnLayout {
                id: entry
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    AbstractButton {
                        function accessiblePressAction() { if (rowButton.enabled) rowButton.clicked() }  // a screen reader's press
                        id: rowButton
                        objectName: "model-" + entry.modelData.id
                        Layout.fillWidth: true
                        implicitHeight: modelRow.implicitHeight
                        hoverEnabled: true
                        Accessible.role: Accessible.Button
                        Accessible.name: entry.modelData.title + ", " + entry.modelData.subtitle
                        Accessible.checked: entry.modelData.chosen
                        onClicked: page.model.pressRow(entry.modelData.id)
                        contentItem: PressableStyle {
                            pressed: rowButton.down
                            implicitHeight: modelRow.implicitHeight
                            SettingsRow {
                                id: modelRow
                                width: rowButton.width
                                title: entry.modelData.title
                                subtitle: entry.modelData.subtitle
                                icon: entry.modelData.symbol
                                tileStyle: entry.modelData.installed ? "solid" : "soft"
                                tileColor: entry.modelData.installed ? Tokens.success : Tokens.violet
                                tint: entry.modelData.failed ? Tokens.warning : Tokens.primary
                                Symbol {
                                    name: "checkmark"
                                    size: 12
                                    color: Tokens.success
                                    opacity: entry.modelData.chosen ? 1 : 0
                                    scale: entry.modelData.chosen ? 1 : 0.6
                                }
                            }
                        }
                    }
                    RowLayout {
                        Layout.rightMargin: 16
                        spacing: 8
                        ProgressBar {
                            objectName: "progress"
                            visible: entry.modelData.downloading
                            implicitWidth: 54
                            from: 0
                            to: 1
                            value: entry.modelData.progress
                        }
                        IconButton {
                            visible: entry.modelData.downloading
                            size: 36
                            systemName: "xmark.circle.fill"
                            help: qsTranslate("Quillory", "Cancel download of %1").arg(entry.modelData.title)
                            onClicked: page.model.cancelDownload(entry.modelData.id)
                        }
                        IconButton {
                            visible: !entry.modelData.downloading && entry.modelData.installed
                            size: 32
                            systemName: "trash"
                            help: qsTranslate("Quillory", "Delete %1").arg(entry.modelData.title)
                            onClicked: page.model.requestDelete(entry.modelData.id)
                        }
                        IconButton {
                            visible: !entry.modelData.downloading && !entry.modelData.installed
                            size: 36
                            systemName: entry.modelData.failed ? "arrow.clockwise.circle" : "arrow.down.circle"
                            tint: Tokens.accent
                            help: qsTranslate("Quillory", "Download %1").arg(entry.modelData.title)
                            onClicked: page.model.download(entry.modelData.id)
                        }
                    }
                }
                RowDivider { visible: entry.index < page.model.rows.length - 1 }
            }
        }
    }

    CardSection {
        objectName: "storageCard"
        visible: page.model.showsStorage
        footer: qsTranslate("Quillory", "Models are kept in Quillory's data folder and are never uploaded anywhere.")
        SettingsRow {
            title: qsTranslate("Quillory", "Storage used")
            subtitle: page.model.storageSubtitle
            icon: "internaldrive.fill"
            tileStyle: "soft"
            tileColor: Tokens.violet
            trailingIsControl: false
            Text {
                text: page.model.storageText
                font: Tokens.textScale, Tokens.textStyle("subheadline")
                color: Tokens.inkSecondary
            }
        }
    }

    // The confirmation shows as the window's alert; it takes no room in the column.
    Item {
        Layout.preferredHeight: 0
        Layout.fillWidth: true
        ConfirmDelete { slot: page.model.confirmation }
    }
}
