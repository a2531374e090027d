// The list column: the scope's title with the number of listed notes, the search field, the
// result line (count, search time, "Newest first") and the notes grouped by day. Up/Down (and
// K/J) move the selection, Return inserts the selected note into the last application,
// Ctrl+Delete deletes it and S stars it. Placeholder rows show until the first load; an empty
// list says why.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Item {
    id: pane
    required property QtObject workspace
    property string hovered: ""

    // What every row of the list draws with, worked out once.
    QtObject {
        id: rowLook
        readonly property font titleFont: Tokens.textScale, Tokens.appFont(13.5, Font.Medium)
        readonly property font snippetFont: Tokens.textScale, Tokens.textStyle("subheadline")
        readonly property font metaFont: Tokens.textScale, Tokens.appFont(11, Font.Normal, true)
        readonly property color selectedFill: Tokens.primaryAt(Tokens.neutralFillOpacity * 1.4)
        readonly property color hoveredFill: (Tokens.dark, Tokens.primaryAt(0.04))
    }

    Connections {
        target: pane.workspace
        function onSearchFocusRequested() { search.focused = true }
        function onListStartedOver() { list.positionViewAtBeginning() }
        function onRevealRequested(id) {
            const row = pane.workspace.rowOf(id)
            if (row >= 0) list.positionViewAtIndex(row, ListView.Contain)
        }
    }

    function handleListKey(event) {
        const selected = pane.workspace.selection
        if (event.key === Qt.Key_Down || event.key === Qt.Key_J) pane.workspace.moveSelection(1)
        else if (event.key === Qt.Key_Up || event.key === Qt.Key_K) pane.workspace.moveSelection(-1)
        else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && selected.length > 0) pane.workspace.insertIntoLastApp(selected)
        else if (event.key === Qt.Key_Delete && (event.modifiers & Qt.ControlModifier) && selected.length > 0) pane.workspace.deleteNote(selected)
        else if (event.key === Qt.Key_S && event.modifiers === Qt.NoModifier && selected.length > 0) pane.workspace.toggleStarred(selected)
        else if (event.key === Qt.Key_R && event.modifiers === Qt.NoModifier && selected.length > 0) pane.workspace.isRewriteOpen = true
        else if (event.key === Qt.Key_Space && event.modifiers === Qt.NoModifier && selected.length > 0) pane.workspace.requestPlayback()
        else return
        event.accepted = true
    }

    Column {
        id: header
        width: parent.width

        Item {
            width: parent.width
            height: 48
            Row {
                x: 18
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Text {
                    objectName: "scopeTitle"
                    text: pane.workspace.scopeTitle
                    textFormat: Text.PlainText
                    font: Tokens.textScale, Tokens.appFont(13.5, Font.DemiBold)
                    color: Tokens.ink
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    anchors.baseline: countText.baseline
                }
                Text {
                    id: countText
                    objectName: "visibleCount"
                    text: pane.workspace.visibleCount.toLocaleString(Qt.locale(), "f", 0)
                    textFormat: Text.PlainText
                    font: Tokens.textScale, Tokens.appFont(11.5, Font.Normal, true)
                    color: Tokens.inkTertiary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Hairline { anchors.bottom: parent.bottom; width: parent.width }
        }

        Item {
            width: parent.width
            height: Math.max(40, search.implicitHeight + 8)
            SearchField {
                id: search
                objectName: "search"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                prompt: qsTranslate("Quillory", "Search notes")
                text: pane.workspace.query
                onTextChanged: if (pane.workspace.query !== text) pane.workspace.query = text
                Keys.onDownPressed: { list.forceActiveFocus(); pane.workspace.moveSelection(1) }
                Keys.onReturnPressed: list.forceActiveFocus()
            }
            Hairline { anchors.bottom: parent.bottom; width: parent.width }
        }

        Item {
            width: parent.width
            height: 30
            Text {
                objectName: "resultLine"
                x: 18
                anchors.verticalCenter: parent.verticalCenter
                text: pane.workspace.query.length > 0
                      ? KitFormat.count("%n result", "%n results", pane.workspace.visibleCount)
                      : KitFormat.count("%n note", "%n notes", pane.workspace.visibleCount)
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.appFont(11, Font.Normal, true)
                color: Tokens.inkTertiary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Text {
                    objectName: "searchTime"
                    visible: pane.workspace.searchMilliseconds >= 0
                    text: "● " + (pane.workspace.searchMilliseconds < 1 ? "<1" : Math.round(pane.workspace.searchMilliseconds)) + " ms"
                    textFormat: Text.PlainText
                    font: Tokens.textScale, Tokens.appFont(11, Font.Normal, true)
                    color: Tokens.success
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    text: qsTranslate("Quillory", "Newest first")
                    textFormat: Text.PlainText
                    font: Tokens.textScale, Tokens.appFont(11, Font.Normal, true)
                    color: Tokens.inkTertiary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Hairline { anchors.bottom: parent.bottom; width: parent.width }
        }
    }

    ListView {
        id: list
        objectName: "notesList"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: pane.workspace.isLoaded && count > 0
        clip: true
        focus: true
        activeFocusOnTab: true
        model: pane.workspace.rows
        currentIndex: pane.workspace.selectedRow
        highlightFollowsCurrentItem: false
        // The first frame that shows rows makes only the rows it shows; those the view makes
        // ahead beyond its edges for scrolling (its cache buffer) come once that frame is drawn.
        property int aheadBuffer: 0
        Component.onCompleted: { aheadBuffer = cacheBuffer; cacheBuffer = 0 }
        Connections {
            target: list.aheadBuffer > 0 && list.cacheBuffer === 0 && list.count > 0 ? list.Window.window : null
            function onFrameSwapped() { list.cacheBuffer = list.aheadBuffer }
        }
        boundsBehavior: Flickable.StopAtBounds
        section.property: "dayTitle"
        section.labelPositioning: ViewSection.InlineLabels | ViewSection.CurrentLabelAtStart
        section.delegate: Rectangle {
            required property string section
            width: ListView.view.width
            height: Tokens.textScale, Tokens.scaled(30)
            color: Tokens.surfaceRaised
            Text {
                x: 18
                anchors.verticalCenter: parent.verticalCenter
                text: parent.section
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.textStyle("caption", Font.DemiBold)
                color: Tokens.inkSecondary
            }
        }
        delegate: NoteListRow {
            width: ListView.view.width
            workspace: pane.workspace
            look: rowLook
            selected: noteId === pane.workspace.selection
            hoveredRow: pane.hovered === noteId
        }
        // One pointer handler for every row: the row under the pointer is hovered (also as the
        // list scrolls under a still pointer), and a tap on a row selects it. A row's buttons
        // take their own presses.
        function rowAt(position) {
            const item = list.itemAt(position.x + list.contentX, position.y + list.contentY)
            return item !== null && item.noteId !== undefined ? item : null
        }
        function followPointer() {
            const row = pointer.hovered ? list.rowAt(pointer.point.position) : null
            pane.hovered = row !== null ? row.noteId : ""
        }
        HoverHandler {
            id: pointer
            onHoveredChanged: list.followPointer()
            onPointChanged: list.followPointer()
        }
        onContentYChanged: if (pointer.hovered) followPointer()
        TapHandler {
            id: tap
            onTapped: {
                const row = list.rowAt(tap.point.position)
                if (row === null) return
                pane.workspace.select(row.noteId)
                list.forceActiveFocus()
            }
        }
        Keys.onPressed: (event) => pane.handleListKey(event)
        readonly property KitScrollBar scrollBar: KitScrollBar { view: list; scrolls: qsTranslate("Quillory", "Notes") }
    }

    // Placeholder rows until the first load.
    Column {
        objectName: "placeholder"
        visible: !pane.workspace.isLoaded
        anchors.top: header.bottom
        anchors.topMargin: 12
        x: 18
        width: parent.width - 36
        spacing: 18
        Repeater {
            model: 6
            Column {
                required property int index
                spacing: 7
                opacity: 1 - index * 0.13
                Rectangle { width: 180 + (index % 3) * 40; height: 11; radius: 5; color: (Tokens.dark, Tokens.primaryAt(0.07)) }
                Rectangle { width: 260 - (index % 2) * 60; height: 9; radius: 4; color: (Tokens.dark, Tokens.primaryAt(0.05)) }
            }
        }
    }

    // Nothing to list: why, and what to do.
    Column {
        objectName: "emptyState"
        visible: pane.workspace.isLoaded && list.count === 0
        anchors.centerIn: list
        width: parent.width - 64
        spacing: 8
        Accessible.role: Accessible.StaticText
        Accessible.name: KitFormat.sentences(emptyTitle.text, emptyBody.text)
        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: pane.workspace.query.length > 0 ? "magnifyingglass" : "tray"
            size: 26
            color: Tokens.inkTertiary
        }
        Text {
            id: emptyTitle
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: pane.workspace.query.length > 0
                  ? qsTranslate("Quillory", "No notes match “%1”").arg(pane.workspace.query)
                  : pane.workspace.scopeKind === "all"
                    ? qsTranslate("Quillory", "No notes yet")
                    : qsTranslate("Quillory", "Nothing in %1").arg(pane.workspace.scopeTitle)
            textFormat: Text.PlainText
            font: Tokens.textScale, Tokens.textStyle("headline", Font.DemiBold)
            color: Tokens.ink
        }
        Text {
            id: emptyBody
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: pane.workspace.query.length > 0
                  ? qsTranslate("Quillory", "Try fewer words, or search all notes.")
                  : qsTranslate("Quillory", "Press the record shortcut and speak: every dictation is kept here.")
            textFormat: Text.PlainText
            font: Tokens.textScale, Tokens.textStyle("subheadline")
            color: Tokens.inkSecondary
        }
    }
}
