// The command menu over the notes window (Ctrl+K): one field that runs a command, finds notes or
// asks them a question. Below it the list (ask row, commands, notes; Up and Down move the
// highlight, Return runs it) or, once a question is asked, the answer streaming in with the
// notes it cites. Ctrl+Return asks at once; Escape or a click outside closes the menu and cancels
// a running answer.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Item {
    id: menu
    required property QtObject workspace
    required property QtObject ask
    required property QtObject model     // NotesCommandMenuModel
    readonly property bool answering: menu.ask.question.length > 0
    anchors.fill: parent
    visible: workspace.isCommandMenuOpen

    onVisibleChanged: if (visible) field.forceActiveFocus()

    // The window behind is dimmed; a click there closes the menu.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.32)
        MouseArea { anchors.fill: parent; onClicked: menu.model.close() }
    }

    FloatingChrome {
        id: card
        objectName: "commandMenu"
        width: 640
        height: column.implicitHeight
        anchors.horizontalCenter: parent.horizontalCenter
        y: 96
        radius: 18
        color: Tokens.surfaceRaised
        stroke: Tokens.primaryAt(Tokens.increaseContrast ? 0.32 : 0.14)
        clipsContent: true
        MouseArea { anchors.fill: parent }  // clicks inside stay inside

        Column {
            id: column
            width: parent.width

            Item {
                width: parent.width
                height: Math.max(58, field.implicitHeight + 24)
                Item {
                    id: glyph
                    x: 18
                    width: 16; height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    AIGlyph { visible: menu.answering; anchors.centerIn: parent; size: 15 }
                    Symbol { visible: !menu.answering; anchors.centerIn: parent; name: "magnifyingglass"; size: 15; color: Tokens.inkTertiary }
                }
                TextField {
                    id: field
                    objectName: "askField"
                    anchors.left: glyph.right
                    anchors.leftMargin: 12
                    anchors.right: esc.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    placeholderText: qsTranslate("Quillory", "Search notes, run a command, or ask…")
                    text: menu.model.query
                    background: null
                    padding: 4
                    leftPadding: 4
                    font: Tokens.textScale, Tokens.appFont(16)
                    color: Tokens.ink
                    placeholderTextColor: Tokens.inkTertiary
                    Accessible.name: qsTranslate("Quillory", "Search notes, run a command, or ask…")
                    onTextEdited: menu.model.query = text
                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
                            event.accepted = menu.model.move(event.key === Qt.Key_Down ? 1 : -1)
                        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
                            if (event.modifiers & Qt.ControlModifier) menu.model.askNow()
                            else menu.model.runHighlighted()
                            event.accepted = true
                        } else if (event.key === Qt.Key_Escape) {
                            menu.model.close()
                            event.accepted = true
                        }
                    }
                }
                KeyCap { id: esc; anchors.right: parent.right; anchors.rightMargin: 18; anchors.verticalCenter: parent.verticalCenter; text: "esc" }
                Hairline { anchors.bottom: parent.bottom; width: parent.width }
            }

            // The list.
            Flickable {
                id: commandList
                objectName: "commandList"
                visible: !menu.answering
                width: parent.width
                height: Math.min(rows.implicitHeight + 12, 380)
                contentHeight: rows.implicitHeight + 12
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                readonly property KitScrollBar scrollBar: KitScrollBar { view: commandList; scrolls: qsTranslate("Quillory", "Commands and notes") }
                Column {
                    id: rows
                    x: 6; y: 6
                    width: parent.width - 12
                    Repeater {
                        model: menu.visible ? menu.model.items : []
                        Column {
                            id: entry
                            required property var modelData
                            required property int index
                            width: rows.width
                            Text {
                                visible: entry.modelData.header
                                leftPadding: 12; rightPadding: 12; topPadding: 10; bottomPadding: 4
                                text: entry.modelData.section
                                textFormat: Text.PlainText
                                font: Tokens.textScale, Tokens.appFont(11, Font.Medium)
                                color: Tokens.inkTertiary
                            }
                            AbstractButton {
                                id: row
                                objectName: "menuRow-" + entry.modelData.id
                                width: rows.width
                                height: 40
                                hoverEnabled: true
                                Accessible.role: Accessible.Button
                                Accessible.name: entry.modelData.kind === "ask" ? qsTranslate("Quillory", "Ask your notes:") + " " + entry.modelData.question : entry.modelData.title
                                // What the row shows at its end: its key, or a note's date.
                                Accessible.description: cap.visible ? cap.text : date.visible ? date.text : ""
                                function accessiblePressAction() { if (enabled) clicked() }
                                onHoveredChanged: if (hovered) menu.model.highlighted = entry.index
                                onClicked: menu.model.run(entry.index)
                                background: Rectangle {
                                    radius: 10
                                    color: entry.index === menu.model.highlighted ? Tokens.primaryAt(Tokens.increaseContrast ? 0.14 : 0.075) : "transparent"
                                }
                                contentItem: Item {
                                    Row {
                                        x: 12
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: parent.width - 24 - trailing.width - 11
                                        spacing: 11
                                        Item {
                                            width: 18; height: 18
                                            anchors.verticalCenter: parent.verticalCenter
                                            AIGlyph { visible: entry.modelData.kind === "ask"; anchors.centerIn: parent; size: 14 }
                                            Symbol { visible: entry.modelData.kind === "command"; anchors.centerIn: parent; name: entry.modelData.symbol || ""; size: 13; color: Tokens.inkTertiary }
                                            AppGlyph { visible: entry.modelData.kind === "note"; anchors.centerIn: parent; size: 18; bundleID: entry.modelData.bundleId || "" }
                                        }
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: parent.width - 29
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            textFormat: entry.modelData.kind === "ask" ? Text.StyledText : Text.PlainText
                                            text: entry.modelData.kind === "ask"
                                                  ? qsTranslate("Quillory", "Ask your notes:") + " <b><font color=\"" + Tokens.accentGradient[0] + "\">"
                                                    + entry.modelData.question.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;") + "</font></b>"
                                                  : entry.modelData.title
                                            font: Tokens.textScale, Tokens.appFont(13.5)
                                            color: Tokens.ink
                                        }
                                    }
                                    Item {
                                        id: trailing
                                        anchors.right: parent.right
                                        anchors.rightMargin: 12
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: entry.modelData.kind === "note" ? date.implicitWidth : cap.visible ? cap.implicitWidth : 0
                                        height: 20
                                        KeyCap {
                                            id: cap
                                            anchors.right: parent.right
                                            anchors.verticalCenter: parent.verticalCenter
                                            visible: entry.modelData.kind === "ask" || (entry.modelData.kind === "command" && entry.modelData.shortcut.length > 0)
                                            text: entry.modelData.kind === "ask" ? "Ctrl+↵" : (entry.modelData.shortcut || "")
                                        }
                                        Text {
                                            id: date
                                            visible: entry.modelData.kind === "note"
                                            anchors.right: parent.right
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: entry.modelData.date || ""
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

            // The answer.
            Flickable {
                id: answerScroll
                visible: menu.answering
                width: parent.width
                height: Math.min(answerPanel.implicitHeight, 420)
                contentHeight: answerPanel.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                readonly property KitScrollBar scrollBar: KitScrollBar { view: answerScroll; scrolls: qsTranslate("Quillory", "Answer") }
                Column {
                    id: answerPanel
                    objectName: "answerPanel"
                    x: 20
                    width: parent.width - 40
                    topPadding: 16
                    bottomPadding: 20
                    spacing: 14

                    Row {
                        spacing: 8
                        AISpinner { visible: menu.ask.isAsking && menu.ask.answer.length === 0; size: 13; lineWidth: 2; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            objectName: "askHeader"
                            text: menu.ask.isAsking && menu.ask.answer.length === 0 ? menu.ask.readingText : menu.ask.question
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            width: Math.min(implicitWidth, answerPanel.width - 40)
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
                            width: answerPanel.width
                            height: 34
                            Accessible.role: Accessible.Button
                            Accessible.name: modelData.title
                            function accessiblePressAction() { if (enabled) clicked() }
                            onClicked: { menu.ask.openSource(modelData.id); menu.model.close() }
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
                                AppGlyph {
                                    id: sourceGlyph
                                    anchors.left: number.right
                                    anchors.leftMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    size: 16
                                    bundleID: source.modelData.bundleId
                                }
                                Text {
                                    anchors.left: sourceGlyph.right
                                    anchors.leftMargin: 10
                                    anchors.right: sourceDate.left
                                    anchors.rightMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: source.modelData.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: Tokens.textScale, Tokens.appFont(12.5)
                                    color: Tokens.ink
                                }
                                Text {
                                    id: sourceDate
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

            Hairline { width: parent.width }
            // The keys.
            Row {
                x: 16
                height: 34
                spacing: 16
                Repeater {
                    model: [
                        { keys: "↑↓", label: qsTranslate("Quillory", "move") },
                        { keys: "↵", label: qsTranslate("Quillory", "open") },
                        { keys: "Ctrl+↵", label: qsTranslate("Quillory", "ask your notes") }
                    ]
                    Row {
                        required property var modelData
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 5
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.keys + " " + modelData.label
                        KeyCap { anchors.verticalCenter: parent.verticalCenter; text: parent.modelData.keys }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: parent.modelData.label
                            textFormat: Text.PlainText
                            font: Tokens.textScale, Tokens.appFont(11.5)
                            color: Tokens.inkTertiary
                        }
                    }
                }
            }
        }
    }
}
