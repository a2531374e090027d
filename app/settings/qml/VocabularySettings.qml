// The vocabulary page: the whole vocabulary in one editor, "Clear" after a confirmation, and a
// note on the other context a request carries.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Vocabulary")

    CardSection {
        footer: qsTranslate("Quillory", "Sent with every recording as a spelling hint. Names, product names, acronyms \u2014 anything the model keeps getting wrong. Separate them with commas or new lines.")
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8
            RowLayout {
                spacing: 6
                Symbol { name: "character.book.closed.fill"; size: 13; color: Tokens.ink }
                Text {
                    text: qsTranslate("Quillory", "Words to get right")
                    font: Tokens.appFont(12.5, Font.DemiBold)
                    color: Tokens.ink
                }
            }
            KitScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(120, editor.implicitHeight)
                scrolls: qsTranslate("Quillory", "Words to get right")
                background: Rectangle { radius: 10; color: (Tokens.dark, Tokens.primaryAt(0.06)) }
                TextArea {
                    id: editor
                    objectName: "vocabularyEditor"
                    padding: 8
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    font: Tokens.appFont(12.5, Font.Normal)
                    color: Tokens.ink
                    background: null
                    text: page.model.text
                    Accessible.name: qsTranslate("Quillory", "Words to get right")
                    onTextChanged: page.model.text = text
                }
            }
            SettingsTextButton {
                objectName: "clearButton"
                visible: page.model.canClear
                text: qsTranslate("Quillory", "Clear")
                onClicked: page.model.requestClear()
            }
        }
    }

    CardSection {
        title: qsTranslate("Quillory", "Also sent")
        footer: qsTranslate("Quillory", "When you continue a note, the end of what it already says goes along too, so the new audio picks up mid-thought instead of starting cold.")
        SettingsRow {
            title: qsTranslate("Quillory", "The note you are continuing")
            subtitle: qsTranslate("Quillory", "Last couple of sentences")
            icon: "arrow.turn.down.right"
            tileStyle: "soft"
            tileColor: Tokens.accent
        }
    }

    ConfirmDelete { parent: page; slot: page.model.confirmation }
}
