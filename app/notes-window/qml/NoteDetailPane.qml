// The selected note: the top bar above a scrolling column (meta line, editable title, chips, the
// kept recording, the tabs for the text, the original and the history, and the to-dos), with the
// rewrite picker and the action bar floating at the foot. Without a selection, a short hint.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Item {
    id: pane
    clip: true
    required property QtObject detail
    required property QtObject workspace
    property string tab: "text"        // "text", "original", "history"
    property bool editing: false
    readonly property bool reviewHere: pane.workspace.reviewNoteId.length > 0 && pane.workspace.reviewNoteId === pane.detail.noteId
    readonly property bool comparing: pane.reviewHere && pane.workspace.reviewComparing
    // How far above the pane's bottom edge the open rewrite picker reaches (0 while it is closed),
    // so the window keeps its toasts clear of it.
    readonly property real pickerReach: picker.visible ? foot.anchors.bottomMargin + foot.height : 0
    // How far above the pane's bottom edge the note ends: the window's toasts lie in that band
    // while they show, so that they cover nothing the user reads or clicks.
    property real keepClearBelow: 0
    // How far the floating foot (the action bar, and the picker while open) reaches into the
    // note's view from its bottom edge.
    readonly property real footOverView: Math.max(0, foot.anchors.bottomMargin + foot.height + 12 - keepClearBelow)

    // The line being edited stays in view, clear of the floating foot, as the caret moves.
    function keepCaretInView() {
        if (!pane.editing || !editor.activeFocus) return
        const caret = editor.mapToItem(scroller.contentItem, editor.cursorRectangle.x, editor.cursorRectangle.y)
        const caretBottom = caret.y + editor.cursorRectangle.height
        const shown = scroller.height - pane.footOverView
        let y = scroller.contentY
        if (caretBottom > y + shown) y = caretBottom - shown
        if (caret.y < y) y = caret.y
        scroller.contentY = Math.max(0, Math.min(y, scroller.contentHeight - scroller.height))
    }

    // A newly selected note starts afresh.
    Connections {
        target: pane.detail
        function onNoteIdChanged() {
            pane.editing = false
            pane.tab = "text"
            title.text = pane.detail.title
            scroller.contentY = 0
        }
        function onTitleChanged() { if (!title.activeFocus) title.text = pane.detail.title }
    }
    onEditingChanged: pane.detail.actionBar.isEditing = pane.editing

    function beginEditing() {
        if (pane.detail.isRewriting || pane.workspace.reviewNoteId.length > 0) return
        // The editor takes the text tab's place: an edit begun on another tab shows it there.
        editor.text = pane.detail.text
        pane.tab = "text"
        pane.editing = true
        editor.forceActiveFocus()
    }
    function save() {
        pane.detail.save(editor.text)
        pane.editing = false
    }

    Shortcut { enabled: pane.detail.hasNote && !pane.editing; sequence: "Ctrl+E"; onActivated: pane.beginEditing() }
    Shortcut { enabled: pane.editing; sequence: "Ctrl+S"; onActivated: pane.save() }

    // Nothing selected (once the list has been built).
    Column {
        objectName: "noSelection"
        visible: !pane.detail.hasNote && pane.workspace.isLoaded
        anchors.centerIn: parent
        spacing: 10
        Accessible.role: Accessible.StaticText
        Accessible.name: KitFormat.sentences(noSelectionTitle.text, noSelectionBody.text)
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48; height: 48; radius: 13
            color: "transparent"
            border.width: 1
            border.color: Tokens.primaryAt(Tokens.increaseContrast ? 0.32 : 0.14)
            Symbol { anchors.centerIn: parent; name: "waveform"; size: 18; color: Tokens.inkSecondary }
        }
        Text {
            id: noSelectionTitle
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTranslate("Quillory", "Nothing selected")
            textFormat: Text.PlainText
            font: Tokens.textScale, Tokens.appFont(14, Font.DemiBold)
            color: Tokens.ink
        }
        Text {
            id: noSelectionBody
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTranslate("Quillory", "Pick a note, or dictate a new one.")
            textFormat: Text.PlainText
            font: Tokens.textScale, Tokens.appFont(12.5, Font.Normal)
            color: Tokens.inkTertiary
        }
    }

    // The note, entering from 12 points below (a later note) or above (an earlier one) as it
    // fades in; a fade alone with reduced motion.
    Item {
        id: noteView
        anchors.fill: parent
        transform: Translate { id: entrance }
        ParallelAnimation {
            id: enter
            NumberAnimation { target: entrance; property: "y"; to: 0; duration: 320; easing.type: Easing.OutExpo }
            NumberAnimation { target: noteView; property: "opacity"; from: 0; to: 1; duration: Tokens.reduceMotion ? 150 : 320; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutExpo }
        }
        Connections {
            target: pane.detail
            function onNoteIdChanged() {
                if (!pane.detail.hasNote) return
                entrance.y = Tokens.reduceMotion ? 0 : pane.workspace.direction * 12
                enter.restart()
            }
        }

        NoteTopBar {
            id: header
            visible: pane.detail.hasNote
            width: parent.width
            detail: pane.detail
            workspace: pane.workspace
        }

        Flickable {
            id: scroller
            objectName: "detailScroller"
            visible: pane.detail.hasNote
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: pane.keepClearBelow
            contentHeight: body.implicitHeight + 40 + 150
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            readonly property KitScrollBar scrollBar: KitScrollBar { view: scroller; scrolls: qsTranslate("Quillory", "Note") }

            Column {
                id: body
                y: 40
                width: Math.min(660, scroller.width - 96)
                x: (scroller.width - width) / 2
                spacing: 0

                // Where the note went, and when.
                Row {
                    objectName: "metaLine"
                    spacing: 8
                    AppGlyph { anchors.verticalCenter: parent.verticalCenter; size: 16; bundleID: pane.detail.appBundleId }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: pane.detail.appName
                        textFormat: Text.PlainText
                        font: Tokens.textScale, Tokens.appFont(12.5, Font.Normal)
                        color: Tokens.inkTertiary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "/"
                        font: Tokens.textScale, Tokens.appFont(12.5, Font.Normal)
                        color: Tokens.inkTertiary
                        opacity: 0.6
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: pane.detail.dateText
                        textFormat: Text.PlainText
                        font: Tokens.textScale, Tokens.appFont(12.5, Font.Normal)
                        color: Tokens.inkTertiary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: pane.detail.timeText
                        textFormat: Text.PlainText
                        font: Tokens.textScale, Tokens.appFont(11.5, Font.Normal, true)
                        color: Tokens.inkTertiary
                    }
                }
                Item { width: 1; height: 12 }

                // The title, stored when Return is pressed or the field is left.
                TextArea {
                    id: title
                    objectName: "titleField"
                    width: parent.width
                    text: pane.detail.title
                    placeholderText: qsTranslate("Quillory", "Title")
                    placeholderTextColor: Tokens.inkTertiary
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    padding: 0
                    background: null
                    font: {
                        const face = (Tokens.textScale, Tokens.appFont(28, Font.DemiBold))
                        return Qt.font({ family: face.family, pointSize: face.pointSize, weight: face.weight, letterSpacing: -0.8 })
                    }
                    color: Tokens.ink
                    // Grows to four lines, then scrolls within itself.
                    height: Math.min(implicitHeight, Math.ceil(titleMetrics.lineSpacing * 4) + topPadding + bottomPadding)
                    clip: true
                    FontMetrics { id: titleMetrics; font: title.font }
                    Accessible.name: qsTranslate("Quillory", "Title")
                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            pane.detail.commitTitle(title.text)
                            title.focus = false
                            event.accepted = true
                        }
                    }
                    onActiveFocusChanged: if (!activeFocus) pane.detail.commitTitle(title.text)
                }
                Item { width: 1; height: 16 }

                // Facts about the note.
                Flow {
                    objectName: "chips"
                    width: parent.width
                    spacing: 6
                    MetaChip { symbol: "waveform"; text: pane.detail.durationText; mono: true }
                    MetaChip { objectName: "wordsChip"; text: pane.detail.wordsText }
                    MetaChip {
                        objectName: "deliveryChip"
                        visible: pane.detail.deliveryResult.length > 0
                        hasDot: true
                        dot: pane.detail.deliveryResult === "dropped" ? Tokens.danger
                           : pane.detail.deliveryResult === "copied" ? Tokens.warning : Tokens.success
                        text: pane.detail.deliveryLabel
                        help: pane.detail.deliveryDetail
                    }
                    MetaChip {
                        objectName: "editedChip"
                        visible: pane.detail.isEdited
                        symbol: "arrow.turn.down.right"
                        text: qsTranslate("Quillory", "Edited")
                    }
                }
                Item { width: 1; height: 26 }

                // The kept recording.
                Rectangle {
                    objectName: "recordingCard"
                    visible: pane.detail.hasRecording
                    width: parent.width
                    height: visible ? 34 + 20 : 0
                    radius: 14
                    color: Tokens.controlFill
                    border.width: 1
                    border.color: Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.08)
                    AbstractButton {
                        id: play
                        objectName: "playButton"
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: 34; height: 34
                        Accessible.role: Accessible.Button
                        Accessible.name: pane.detail.isPlaying ? qsTranslate("Quillory", "Pause recording") : qsTranslate("Quillory", "Play recording")
                        function accessiblePressAction() { if (enabled) clicked() }
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: pane.detail.isPlaying ? qsTranslate("Quillory", "Pause (Space)") : qsTranslate("Quillory", "Play (Space)")
                        hoverEnabled: true
                        background: Rectangle { radius: 17; color: Tokens.ink; scale: play.down ? 0.88 : 1
                            Behavior on scale { NumberAnimation { duration: Tokens.reduceMotion ? 120 : 180; easing.type: Easing.OutQuad } } }
                        contentItem: Item { Symbol { anchors.centerIn: parent; name: pane.detail.isPlaying ? "pause.fill" : "play.fill"; size: 12; color: Tokens.surface } }
                        onClicked: pane.detail.togglePlayback()
                    }
                    WaveformBar {
                        objectName: "waveform"
                        anchors.left: play.right
                        anchors.leftMargin: 14
                        anchors.right: length.left
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        peaks: pane.detail.peaks
                        progress: pane.detail.playbackProgress
                        count: 84
                    }
                    Text {
                        id: length
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(34, implicitWidth)
                        horizontalAlignment: Text.AlignRight
                        text: pane.detail.durationText
                        textFormat: Text.PlainText
                        font: Tokens.textScale, Tokens.appFont(11, Font.Normal, true)
                        color: Tokens.inkTertiary
                    }
                }
                Item { width: 1; height: pane.detail.hasRecording ? 28 : 0 }

                // Tabs, with the edit controls on the same row (under it when the text is too large
                // for both).
                Item {
                    id: tabRow
                    readonly property bool fits: tabs.implicitWidth + 20 + controls.implicitWidth <= width
                    width: parent.width
                    height: fits ? Math.max(36, controls.implicitHeight) : tabs.implicitHeight + controls.implicitHeight + 8
                    Row {
                        id: tabs
                        y: tabRow.fits ? tabRow.height - height : 0
                        spacing: 20
                        Repeater {
                            // Keys only: a model naming the text tab's title would make the tabs
                            // anew for every note shown.
                            model: ["text", "original", "history"]
                            AbstractButton {
                                required property string modelData
                                readonly property string title: modelData === "text" ? pane.detail.textTabTitle
                                                                : modelData === "original" ? qsTranslate("Quillory", "Original")
                                                                : qsTranslate("Quillory", "History")
                                objectName: "tab-" + modelData
                                // While the text is edited, the other tabs wait for Save or Cancel.
                                enabled: (modelData !== "original" || pane.detail.versions.length > 0)
                                         && (!pane.editing || modelData === "text")
                                height: 36
                                Accessible.role: Accessible.PageTab
                                Accessible.name: title
                                Accessible.selected: pane.tab === modelData
                                function accessiblePressAction() { if (enabled) clicked() }
                                onClicked: pane.tab = modelData
                                contentItem: Text {
                                    text: parent.title
                                    textFormat: Text.PlainText
                                    verticalAlignment: Text.AlignVCenter
                                    font: Tokens.textScale, Tokens.appFont(13, Font.Medium)
                                    color: pane.tab === parent.modelData ? Tokens.ink : Tokens.inkTertiary
                                    opacity: parent.enabled ? 1 : 0.5
                                }
                                Rectangle {
                                    anchors.bottom: parent.bottom
                                    width: parent.width
                                    height: 1.5
                                    visible: pane.tab === parent.modelData
                                    color: Tokens.ink
                                }
                            }
                        }
                    }
                    Row {
                        id: controls
                        x: tabRow.fits ? tabRow.width - implicitWidth : 0
                        y: tabRow.fits ? (tabRow.height - implicitHeight) / 2 : tabs.implicitHeight + 8
                        spacing: 6
                        BarButton {
                            objectName: "editButton"
                            visible: !pane.editing
                            kind: "plain"
                            barHeight: 26
                            text: qsTranslate("Quillory", "Edit")
                            ToolTip.visible: hovered; ToolTip.delay: 600
                            ToolTip.text: qsTranslate("Quillory", "Edit (Ctrl+E)")
                            onClicked: pane.beginEditing()
                        }
                        BarButton {
                            objectName: "rewriteButton"
                            visible: !pane.editing
                            kind: "plain"
                            barHeight: 26
                            text: qsTranslate("Quillory", "Rewrite")
                            leading: AIGlyph { size: 12 }
                            keys: "R"
                            onClicked: pane.workspace.isRewriteOpen = !pane.workspace.isRewriteOpen
                        }
                        BarButton {
                            objectName: "cancelButton"
                            visible: pane.editing
                            kind: "plain"
                            barHeight: 26
                            text: qsTranslate("Quillory", "Cancel")
                            onClicked: pane.editing = false
                        }
                        BarButton {
                            objectName: "saveButton"
                            visible: pane.editing
                            kind: "primary"
                            barHeight: 26
                            text: qsTranslate("Quillory", "Save")
                            onClicked: pane.save()
                        }
                    }
                    Hairline { y: tabs.y + tabs.implicitHeight - height; width: parent.width }
                }
                Item { width: 1; height: 20 }

                // The text tab: the text (or the comparison of a rewrite), the live text of a take
                // that continues the note, and the frame of AI work; or the editor.
                Item {
                    objectName: "textTab"
                    visible: pane.tab === "text"
                    width: parent.width
                    height: visible ? (pane.editing ? editor.height : textColumn.implicitHeight) : 0
                    Column {
                        id: textColumn
                        visible: !pane.editing
                        width: parent.width
                        spacing: 10
                        opacity: pane.detail.isRewriting ? 0.4 : 1
                        Behavior on opacity { NumberAnimation { duration: Tokens.reduceMotion ? 150 : 200 } }
                        TextEdit {
                            objectName: "noteText"
                            visible: !pane.comparing
                            width: parent.width
                            readOnly: true
                            selectByMouse: true
                            text: pane.detail.text
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.Wrap
                            font: Tokens.textScale, Tokens.appFont(15, Font.Normal)
                            color: Tokens.ink
                            selectionColor: (Tokens.dark, Tokens.primaryAt(0.2))
                            selectedTextColor: Tokens.ink
                            TapHandler { acceptedButtons: Qt.LeftButton; onDoubleTapped: pane.beginEditing() }
                        }
                        // The rewritten text compared word by word with the text before.
                        Flow {
                            objectName: "reviewComparison"
                            visible: pane.comparing
                            width: parent.width
                            spacing: 4
                            Repeater {
                                model: pane.comparing ? pane.detail.comparison(pane.workspace.reviewBeforeText) : []
                                DiffWord { required property var modelData; part: modelData }
                            }
                        }
                        Text {
                            objectName: "liveText"
                            visible: text.length > 0
                            width: parent.width
                            text: pane.detail.liveText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Tokens.textScale, Tokens.appFont(15, Font.Normal)
                            color: Tokens.inkTertiary
                        }
                    }
                    AIFrame {
                        objectName: "aiFrame"
                        visible: !pane.editing
                        anchors.fill: textColumn
                        active: pane.detail.isRewriting
                        settled: pane.reviewHere
                    }
                    TextArea {
                        id: editor
                        objectName: "editor"
                        visible: pane.editing
                        width: parent.width
                        height: Math.max(240, implicitHeight)
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        padding: 10
                        font: Tokens.textScale, Tokens.appFont(15, Font.Normal)
                        color: Tokens.ink
                        background: Rectangle {
                            radius: 12
                            color: Tokens.controlFill
                            border.width: 1
                            border.color: Tokens.primaryAt(Tokens.increaseContrast ? 0.32 : 0.14)
                        }
                        Accessible.name: qsTranslate("Quillory", "Note text")
                        Keys.onPressed: (event) => {
                            if (event.key === Qt.Key_Escape) { pane.editing = false; event.accepted = true }
                        }
                        onCursorRectangleChanged: pane.keepCaretInView()
                        onActiveFocusChanged: pane.keepCaretInView()
                    }
                }

                TextEdit {
                    objectName: "originalText"
                    visible: pane.tab === "original"
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    // Laid out only while its tab shows.
                    text: !visible ? "" : pane.detail.originalText.length > 0 ? pane.detail.originalText : pane.detail.text
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    font: Tokens.textScale, Tokens.appFont(15, Font.Normal)
                    color: Tokens.inkSecondary
                }

                NoteVersions {
                    objectName: "versions"
                    visible: pane.tab === "history"
                    width: parent.width
                    detail: pane.detail
                }

                Item { width: 1; height: 24 }
                TodoPlanSection {
                    objectName: "todoSection"
                    width: parent.width
                    model: pane.detail.todos
                }
            }
        }

        // The picker above the action bar, floating over the foot of the pane.
        Column {
            id: foot
            visible: pane.detail.hasNote
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            spacing: 10
            RewritePicker {
                id: picker
                objectName: "rewritePicker"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: pane.workspace.isRewriteOpen
                workspace: pane.workspace
                noteId: pane.detail.noteId
            }
            NoteActionBar {
                objectName: "actionBar"
                room: pane.width - 16
                anchors.horizontalCenter: parent.horizontalCenter
                model: pane.detail.actionBar
                workspace: pane.workspace
            }
        }
    }
}
