// One note of the list: its title, the search excerpt or the start of its text, and a line of
// time, application, length, style and to-do progress; a star, and on hover the copy and insert
// buttons. A click selects it (the list's own handler finds the row). The fonts and fills every
// row shares come worked out from the list (`look`): the list makes a page of rows for its first
// frame, and each call into the tokens from each row costs it.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Rectangle {
    id: row
    required property QtObject workspace
    // titleFont, snippetFont, metaFont, selectedFill, hoveredFill.
    required property QtObject look
    required property string noteId
    required property string title
    required property string meta
    required property bool isStarred
    required property string delivery
    required property string style
    required property int todosDone
    required property int todosTotal
    required property string snippet
    property bool selected: false
    // Under the pointer, as the list finds it: a pointer handler in each row would make every
    // row costlier to make, and the list makes a page of them for its first frame.
    property bool hoveredRow: false

    implicitHeight: content.implicitHeight + 20
    color: selected ? look.selectedFill : hoveredRow ? look.hoveredFill : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: title
    Accessible.selected: selected


    Rectangle {
        visible: row.selected
        width: 3
        height: parent.height - 16
        anchors.verticalCenter: parent.verticalCenter
        radius: 1.5
        color: Tokens.accent
    }

    Column {
        id: content
        x: 18
        y: 10
        // A Loader keeps the width of the buttons it let go.
        width: parent.width - 36 - (actions.active ? actions.width : 0)
        spacing: 4
        Text {
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: row.look.titleFont
            color: Tokens.ink
        }
        Text {
            visible: row.snippet.length > 0
            width: parent.width
            text: row.snippet
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            font: row.look.snippetFont
            color: Tokens.inkSecondary
        }
        Row {
            spacing: 6
            Text {
                text: row.meta
                textFormat: Text.PlainText
                font: row.look.metaFont
                color: Tokens.inkTertiary
            }
            // Made only for a note with a style, as the buttons below.
            Loader {
                active: row.style.length > 0
                sourceComponent: Chip { text: row.style }
            }
            Text {
                visible: row.todosTotal > 0
                // Laid out only when shown (a hidden text is laid out too).
                text: visible ? "☑ " + row.todosDone + "/" + row.todosTotal : ""
                textFormat: Text.PlainText
                font: row.look.metaFont
                color: row.todosDone === row.todosTotal ? Tokens.success : Tokens.inkTertiary
            }
            Rectangle {
                objectName: "attentionBadge"
                visible: row.delivery === "copied" || row.delivery === "dropped"
                width: 7; height: 7; radius: 3.5
                anchors.verticalCenter: parent.verticalCenter
                color: row.delivery === "dropped" ? Tokens.danger : Tokens.warning
            }
        }
    }

    // Made only for the rows that show a button (starred, selected or under the pointer): the
    // list's other rows, most of them, carry none, and each row made costs the list's first frame.
    Loader {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 8
        active: row.isStarred || row.hoveredRow || row.selected
        sourceComponent: Row {
            spacing: 2
            IconButton {
                visible: row.hoveredRow || row.selected
                systemName: "doc.on.doc"
                help: qsTranslate("Quillory", "Copy")
                size: 24
                onClicked: row.workspace.copyNote(row.noteId)
            }
            IconButton {
                visible: row.hoveredRow || row.selected
                systemName: "arrow.turn.down.left"
                help: qsTranslate("Quillory", "Insert into the last app")
                size: 24
                onClicked: row.workspace.insertIntoLastApp(row.noteId)
            }
            IconButton {
                objectName: "star"
                systemName: row.isStarred ? "star.fill" : "star"
                tint: row.isStarred ? Tokens.warning : null
                help: row.isStarred ? qsTranslate("Quillory", "Unstar") : qsTranslate("Quillory", "Star")
                size: 24
                onClicked: row.workspace.toggleStarred(row.noteId)
            }
        }
    }
}
