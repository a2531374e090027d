// The command menu over the notes window (Ctrl+K): a field for a question, and the answer from
// the user's own notes streaming in below it, with the notes it cites as rows that open them.
// Return asks; Escape or a click outside closes the menu and cancels a running answer.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Item {
    id: menu
    required property QtObject workspace
    required property QtObject ask
    anchors.fill: parent
    visible: workspace.isCommandMenuOpen

    function close() {
        menu.ask.cancel()
        menu.workspace.isCommandMenuOpen = false
    }

    onVisibleChanged: if (visible) { field.text = ""; menu.ask.clearQuestion(); field.forceActiveFocus() }

    // The window behind is dimmed; a click there closes the menu.
    Rectangle {
        anchors.fill: parent
        color: Qt.alpha(Tokens.canvas, 0.6)
        MouseArea { anchors.fill: parent; onClicked: menu.close() }
    }

    Rectangle {
        id: card
        objectName: "commandMenu"
        width: 620
        height: Math.min(column.implicitHeight, parent.height - 160)
        anchors.horizontalCenter: parent.horizontalCenter
        y: 90
        radius: 14
        color: Tokens.surfaceRaised
        border.width: 1
        border.color: Tokens.primaryAt(Tokens.strokeOpacity)
        clip: true
        MouseArea { anchors.fill: parent }  // clicks inside stay inside

        Column {
            id: column
            width: parent.width

            Item {
                width: parent.width
                height: Math.max(52, field.implicitHeight + 24)
                Symbol { id: glyph; x: 18; anchors.verticalCenter: parent.verticalCenter; name: "sparkles"; size: 16; color: Tokens.violet }
                TextField {
                    id: field
                    objectName: "askField"
                    anchors.left: glyph.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    placeholderText: qsTranslate("Quillory", "Ask your notes…")
                    background: null
                    font: Tokens.textScale, Tokens.appFont(15)
                    color: Tokens.ink
                    placeholderTextColor: Tokens.inkTertiary
                    Accessible.name: qsTranslate("Quillory", "Ask your notes")
                    onTextEdited: menu.ask.clearQuestion()
                    Keys.onReturnPressed: if (text.trim().length >= 2) menu.ask.ask(text)
                    Keys.onEscapePressed: menu.close()
                }
                Hairline { anchors.bottom: parent.bottom; width: parent.width }
            }

            Column {
                objectName: "answerPanel"
                visible: menu.ask.question.length > 0
                x: 20
                width: parent.width - 40
                topPadding: 16
                bottomPadding: 20
                spacing: 14

                Row {
                    spacing: 8
                    AISpinner { visible: menu.ask.isAsking && menu.ask.answer.length === 0; size: 13; lineWidth: 2; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: menu.ask.isAsking && menu.ask.answer.length === 0 ? menu.ask.readingText : menu.ask.question
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        width: Math.min(implicitWidth, column.width - 80)
                        font: Tokens.textScale, Tokens.appFont(12, Font.Medium)
                        color: Tokens.inkTertiary
                    }
                }
                Text {
                    objectName: "askError"
                    visible: menu.ask.error.length > 0
                    width: parent.width
                    text: menu.ask.error
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Tokens.textScale, Tokens.appFont(13)
                    color: Tokens.danger
                }
                TextEdit {
                    objectName: "answer"
                    visible: menu.ask.answer.length > 0
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    text: menu.ask.answer
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    font: Tokens.textScale, Tokens.appFont(14.5)
                    color: Tokens.ink
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Repeater {
                    model: menu.ask.citedSources
                    AbstractButton {
                        id: source
                        required property var modelData
                        objectName: "source-" + modelData.number
                        width: parent.width
                        height: 34
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.title
                        Accessible.onPressAction: clicked()
                        onClicked: { menu.ask.openSource(modelData.id); menu.workspace.isCommandMenuOpen = false }
                        background: Rectangle { radius: 10; color: "transparent"; border.width: 1; border.color: Tokens.hairline }
                        contentItem: Item {
                            Rectangle {
                                id: number
                                x: 10
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18; height: 18; radius: 5
                                color: Tokens.primaryAt(Tokens.neutralFillOpacity)
                                Text { anchors.centerIn: parent; text: source.modelData.number; textFormat: Text.PlainText; font: Tokens.textScale, Tokens.appFont(10.5, Font.Medium, true); color: Tokens.ink }
                            }
                            Text {
                                anchors.left: number.right
                                anchors.leftMargin: 10
                                anchors.right: date.left
                                anchors.rightMargin: 10
                                anchors.verticalCenter: parent.verticalCenter
                                text: source.modelData.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: Tokens.textScale, Tokens.appFont(12.5)
                                color: Tokens.ink
                            }
                            Text {
                                id: date
                                anchors.right: parent.right
                                anchors.rightMargin: 10
                                anchors.verticalCenter: parent.verticalCenter
                                text: source.modelData.date
                                textFormat: Text.PlainText
                                font: Tokens.textScale, Tokens.appFont(11, Font.Normal, true)
                                color: Tokens.inkTertiary
                            }
                        }
                    }
                }
            }
        }
    }
}
