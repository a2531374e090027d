// The notes window's content: the sidebar of scopes and applications, and a raised panel holding
// the day-grouped list beside the selected note; the window's toasts at the bottom right, and its
// keyboard shortcuts (Ctrl+Z undo of the newest toast, Ctrl+, settings; the search field takes
// Ctrl+F itself).
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Rectangle {
    id: view
    required property QtObject workspace
    required property QtObject detail
    property QtObject host: null
    width: 1180
    height: 760
    color: Tokens.canvas

    Shortcut { sequence: "Ctrl+Z"; enabled: view.workspace.toasts.items.some(t => t.hasUndo); onActivated: view.workspace.undoNewest() }
    Shortcut { sequence: "Ctrl+,"; enabled: view.host !== null; onActivated: view.host.openSettings() }

    NotesSidebar {
        id: sidebar
        objectName: "sidebar"
        workspace: view.workspace
        host: view.host
        width: 236
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }

    Rectangle {
        id: panel
        objectName: "contentPanel"
        anchors.left: sidebar.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 8
        anchors.rightMargin: 8
        anchors.bottomMargin: 8
        radius: 12
        color: Tokens.surfaceRaised
        border.width: 1
        border.color: Tokens.hairline
        clip: true

        NotesListPane {
            id: list
            objectName: "listPane"
            workspace: view.workspace
            width: 372
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.margins: 1
        }
        Rectangle {
            id: divider
            anchors.left: list.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 1
            color: Tokens.hairline
        }
        NoteDetailPane {
            objectName: "detailPane"
            detail: view.detail
            workspace: view.workspace
            anchors.left: divider.right
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.margins: 1
        }
    }

    ToastStack {
        objectName: "toasts"
        center: view.workspace.toasts
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 24
        anchors.bottomMargin: 88
    }
}
