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

    // The texts' width: the row's, less its margins and the buttons it shows (a Loader keeps the
    // width of the buttons it let go).
    readonly property real textWidth: width - 36 - (star.active ? star.width : 0) - (actions.active ? actions.width + 2 : 0)
    implicitHeight: metaLine.y + Math.max(metaLine.height, extras.height) + 10
    color: selected ? look.selectedFill : hoveredRow ? look.hoveredFill : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: title
    Accessible.selected: selected

    Rectangle {
        visible: row.selected
        width: 3
        height: parent.height - 16
        y: 8
        radius: 1.5
        color: Tokens.accent
    }

    // Placed by hand rather than by positioners: the list makes a page of rows for its first frame.
    Text {
        id: titleLine
        x: 18
        y: 10
        width: row.textWidth
        text: row.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font: row.look.titleFont
        color: Tokens.ink
    }
    Text {
        id: snippetLines
        x: 18
        y: titleLine.y + titleLine.height + 4
        visible: row.snippet.length > 0
        width: row.textWidth
        text: row.snippet
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: 2
        font: row.look.snippetFont
        color: Tokens.inkSecondary
    }
    Text {
        id: metaLine
        x: 18
        // Below the excerpt, or the title when there is none (the row's own test: a hidden row's
        // texts are not visible either).
        y: (row.snippet.length > 0 ? snippetLines.y + snippetLines.height : titleLine.y + titleLine.height) + 4
        // The style, the to-dos and the dot after it stay whole inside the row: the meta line gives way.
        width: Math.max(0, Math.min(implicitWidth, row.textWidth - (extras.item ? extras.item.implicitWidth + 6 : 0)))
        elide: Text.ElideRight
        text: row.meta
        textFormat: Text.PlainText
        font: row.look.metaFont
        color: Tokens.inkTertiary
    }
    // After the meta line, made only for a note that shows one of them: its style, its to-dos'
    // progress and the dot of a note that may not have arrived.
    Loader {
        id: extras
        x: metaLine.x + metaLine.width + 6
        y: metaLine.y
        active: row.style.length > 0 || row.todosTotal > 0 || row.delivery === "copied" || row.delivery === "dropped"
        sourceComponent: Row {
            spacing: 6
            Loader {
                active: row.style.length > 0
                sourceComponent: Chip { objectName: "styleChip"; text: row.style }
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

    // Made only for the rows that show them: the copy and insert buttons under the pointer and on
    // the selected row, the star there and on a starred row. The list's other rows, most of them,
    // carry none, and each row made costs the list's first frame.
    readonly property bool showsActions: hoveredRow || selected
    Loader {
        id: actions
        anchors.right: star.left
        anchors.rightMargin: 2
        y: 8
        active: row.showsActions
        sourceComponent: Row {
            spacing: 2
            IconButton {
                systemName: "doc.on.doc"
                help: qsTranslate("Quillory", "Copy")
                size: 24
                onClicked: row.workspace.copyNote(row.noteId)
            }
            IconButton {
                systemName: "arrow.turn.down.left"
                help: qsTranslate("Quillory", "Insert into the last app")
                size: 24
                onClicked: row.workspace.insertIntoLastApp(row.noteId)
            }
        }
    }
    Loader {
        id: star
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 8
        active: row.isStarred || row.showsActions
        sourceComponent: IconButton {
            objectName: "star"
            systemName: row.isStarred ? "star.fill" : "star"
            tint: row.isStarred ? Tokens.warning : null
            help: row.isStarred ? qsTranslate("Quillory", "Unstar") : qsTranslate("Quillory", "Star")
            size: 24
            onClicked: row.workspace.toggleStarred(row.noteId)
        }
    }
}
