// The strip across the top of the note pane: where the note sits (the scope and the note's
// title), its place in the list, previous and next, star, share and delete. The keys its help
// texts name belong to the list.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Item {
    id: bar
    required property QtObject detail
    required property QtObject workspace
    height: 48

    Row {
        id: crumb
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 7
        Text {
            id: scope
            anchors.verticalCenter: parent.verticalCenter
            text: bar.workspace.scopeTitle
            textFormat: Text.PlainText
            font: Tokens.textScale, Tokens.appFont(13, Font.Normal)
            color: Tokens.inkTertiary
        }
        Symbol { anchors.verticalCenter: parent.verticalCenter; name: "chevron.right"; size: 9; color: Tokens.inkTertiary }
        Text {
            objectName: "crumbTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, tools.x - 12 - crumb.x - scope.width - 9 - 14))
            text: bar.detail.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Tokens.textScale, Tokens.appFont(13, Font.Normal)
            color: Tokens.ink
        }
    }

    Row {
        id: tools
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "position"
            visible: text.length > 0
            anchors.verticalCenter: parent.verticalCenter
            rightPadding: 6
            text: bar.detail.position
            textFormat: Text.PlainText
            font: Tokens.textScale, Tokens.appFont(11, Font.Normal, true)
            color: Tokens.inkTertiary
        }
        IconButton { objectName: "previous"; size: 28; systemName: "chevron.up"; help: qsTranslate("Quillory", "Previous note (↑)"); onClicked: bar.workspace.moveSelection(-1) }
        IconButton { objectName: "next"; size: 28; systemName: "chevron.down"; help: qsTranslate("Quillory", "Next note (↓)"); onClicked: bar.workspace.moveSelection(1) }
        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 13; height: 16; color: "transparent"
            Rectangle { anchors.centerIn: parent; width: 1; height: 16; color: Tokens.hairline } }
        IconButton {
            id: star
            objectName: "starButton"
            size: 28
            systemName: bar.detail.isStarred ? "star.fill" : "star"
            tint: bar.detail.isStarred ? Tokens.warning : null
            help: bar.detail.isStarred ? qsTranslate("Quillory", "Unstar (S)") : qsTranslate("Quillory", "Star (S)")
            onClicked: bar.detail.toggleStar()
            // A small bounce each time the star changes.
            property bool starred: bar.detail.isStarred
            onStarredChanged: if (!Tokens.reduceMotion) bounce.restart()
            SequentialAnimation {
                id: bounce
                NumberAnimation { target: star; property: "scale"; to: 1.25; duration: 110; easing.type: Easing.OutQuad }
                NumberAnimation { target: star; property: "scale"; to: 1; duration: 160; easing.type: Easing.OutBack }
            }
        }
        // The desktop has no share sheet: the note's text goes to the clipboard, the usual
        // way to hand it to another program here.
        IconButton {
            objectName: "shareButton"
            size: 28
            systemName: "square.and.arrow.up"
            help: qsTranslate("Quillory", "Share")
            onClicked: bar.workspace.copyNote(bar.detail.noteId)
        }
        IconButton { objectName: "deleteButton"; size: 28; systemName: "trash"; help: qsTranslate("Quillory", "Delete (Ctrl+Delete)"); onClicked: bar.workspace.deleteNote(bar.detail.noteId) }
    }
    Hairline { anchors.bottom: parent.bottom; width: parent.width }
}
