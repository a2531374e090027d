// The notes window's content: the sidebar of scopes and applications, and a raised panel holding
// the day-grouped list beside the selected note (or the Insights page); import cards at the
// bottom left, toasts at the bottom right, the command menu, and the window's shortcuts (Ctrl+K
// questions, Ctrl+O import, Ctrl+Z undo of the newest toast, Ctrl+, settings; the search field
// takes Ctrl+F itself).
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Rectangle {
    id: view
    required property QtObject workspace
    required property QtObject detail
    required property QtObject insights
    required property QtObject ask
    required property QtObject commandMenu
    property QtObject host: null
    // The import card's view (qrc:/audio/ImportCard.qml).
    property url importCardUrl
    width: 1180
    height: 760
    color: Tokens.canvas
    // While toasts show, the panel's pages (the note, Insights) end this far above its inner bottom
    // edge, 8 points clear of them, so that a toast covers nothing the user reads.
    readonly property real clearOfToasts: toasts.shown ? view.height - toasts.y - panel.anchors.bottomMargin - panel.border.width + 8 : 0

    Shortcut { sequence: "Ctrl+Z"; enabled: view.workspace.toasts.items.some(t => t.hasUndo); onActivated: view.workspace.undoNewest() }
    Shortcut { sequence: "Ctrl+,"; enabled: view.host !== null; onActivated: view.host.openSettings() }
    Shortcut { sequence: "Ctrl+O"; onActivated: mediaDialog.made().open() }
    Shortcut { sequence: "Ctrl+K"; onActivated: view.commandMenu.open("") }
    Connections {
        target: view.commandMenu
        function onImportRequested() { mediaDialog.made().open() }
    }

    // Audio and video files to transcribe into notes.
    DeferredDialog {
        id: mediaDialog
        objectName: "mediaDialog"
        file: Qt.resolvedUrl("MediaDialog.qml")
        properties: ({ workspace: view.workspace })
    }

    NotesSidebar {
        id: sidebar
        objectName: "sidebar"
        workspace: view.workspace
        host: view.host
        // Narrower on a small screen, so that the note beside the list keeps room to read, though
        // never so narrow that a scope's title is cut.
        width: view.width < 1000 ? Math.min(236, Math.max(176, sidebar.scopesWidth)) : 236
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

        // Made while shown: the hidden page would work out its figures over every note.
        Loader {
            objectName: "insights"
            active: view.workspace.showsInsights
            visible: active
            anchors.fill: parent
            anchors.margins: 1
            anchors.bottomMargin: anchors.margins + view.clearOfToasts
            sourceComponent: InsightsView { insights: view.insights }
        }

        // Notes that are not being saved: said above the panes for as long as it lasts.
        Notice {
            id: storageNotice
            objectName: "storageNotice"
            visible: view.workspace.storageError.length > 0
            symbol: "exclamationmark.triangle"
            text: view.workspace.storageError
            maximumLines: 4
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: visible ? 8 : 0
            height: visible ? implicitHeight : 0
        }

        NotesListPane {
            id: list
            objectName: "listPane"
            visible: !view.workspace.showsInsights
            workspace: view.workspace
            width: Math.round(Math.min(372, Math.max(232, panel.width * 0.4)))
            anchors.top: storageNotice.bottom
            anchors.bottom: parent.bottom
            anchors.margins: 1
        }
        Rectangle {
            id: divider
            visible: !view.workspace.showsInsights
            anchors.left: list.right
            anchors.top: storageNotice.bottom
            anchors.bottom: parent.bottom
            width: 1
            color: Tokens.hairline
        }
        NoteDetailPane {
            id: detailPane
            objectName: "detailPane"
            visible: !view.workspace.showsInsights
            detail: view.detail
            workspace: view.workspace
            keepClearBelow: view.clearOfToasts
            anchors.left: divider.right
            anchors.right: parent.right
            anchors.top: storageNotice.bottom
            anchors.bottom: parent.bottom
            anchors.margins: 1
        }
    }

    // Files dropped anywhere on the window become imports, one per file.
    DropArea {
        id: drop
        objectName: "dropArea"
        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: (event) => {
            if (view.workspace.importFiles(event.urls)) event.acceptProposedAction()
            else event.accepted = false
        }
    }
    Rectangle {
        objectName: "dropOverlay"
        anchors.fill: parent
        anchors.margins: 12
        visible: opacity > 0
        opacity: drop.containsDrag ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Tokens.reduceMotion ? 150 : 200; easing.type: Easing.InOutQuad } }
        radius: 14
        color: Qt.alpha(Tokens.canvas, 0.7)
        border.width: 1.5
        border.color: Tokens.primaryAt(Tokens.strokeOpacity)
        Column {
            anchors.centerIn: parent
            spacing: 8
            Symbol { anchors.horizontalCenter: parent.horizontalCenter; name: "arrow.down.to.line"; size: 22; color: Tokens.inkSecondary }
            Text {
                text: qsTranslate("Quillory", "Drop audio or video to transcribe it")
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.appFont(14, Font.Medium)
                color: Tokens.inkSecondary
            }
        }
    }

    // One card per import, at the bottom left over the list.
    Column {
        objectName: "importCards"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 256
        anchors.bottomMargin: 24
        spacing: 8
        Repeater {
            model: view.workspace.imports
            Loader {
                required property var modelData
                Component.onCompleted: setSource(view.importCardUrl, { "model": modelData })
            }
        }
    }

    // Above the note's action bar, and lifted over the rewrite picker while it is open; the note's
    // text ends above them while they show.
    ToastStack {
        id: toasts
        readonly property bool shown: center !== null && center.items.length > 0
        objectName: "toasts"
        center: view.workspace.toasts
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 24
        anchors.bottomMargin: detailPane.visible && detailPane.pickerReach > 0
                              ? Math.max(88, panel.anchors.bottomMargin + detailPane.anchors.margins + detailPane.pickerReach + 12)
                              : 88
    }

    NotesCommandMenu {
        workspace: view.workspace
        ask: view.ask
        model: view.commandMenu
    }
}
