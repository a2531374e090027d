// The selected note: its position in the list with previous/next buttons, its title and info
// line, the delivery line, and tabs for the current text (editable), the original text and the
// earlier versions, each of which can be compared word by word with the current text.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Item {
    id: pane
    required property QtObject detail
    required property QtObject workspace
    property string tab: "text"        // "text", "original", "history"
    property bool editing: false
    property int comparedVersion: -1   // the version shown as a comparison, or -1

    Connections {
        target: pane.detail
        function onNoteIdChanged() { pane.editing = false; pane.comparedVersion = -1; pane.tab = "text" }
    }

    function save() {
        pane.detail.save(editor.text)
        pane.editing = false
    }

    // Nothing selected.
    Column {
        objectName: "noSelection"
        visible: !pane.detail.hasNote
        anchors.centerIn: parent
        spacing: 8
        Symbol { anchors.horizontalCenter: parent.horizontalCenter; name: "text.alignleft"; size: 26; color: Tokens.inkTertiary }
        Text {
            text: qsTranslate("Quillory", "Select a note to read it")
            textFormat: Text.PlainText
            font: Tokens.textScale, Tokens.textStyle("subheadline")
            color: Tokens.inkSecondary
        }
    }

    Item {
        id: header
        visible: pane.detail.hasNote
        width: parent.width
        height: 48
        Row {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            IconButton { objectName: "previous"; systemName: "chevron.left"; help: qsTranslate("Quillory", "Previous note"); onClicked: pane.workspace.moveSelection(-1) }
            IconButton { objectName: "next"; systemName: "chevron.right"; help: qsTranslate("Quillory", "Next note"); onClicked: pane.workspace.moveSelection(1) }
            Text {
                objectName: "position"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 6
                text: pane.detail.position
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.appFont(11.5, Font.Normal, true)
                color: Tokens.inkTertiary
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            IconButton {
                objectName: "starButton"
                systemName: pane.detail.isStarred ? "star.fill" : "star"
                tint: pane.detail.isStarred ? Tokens.warning : null
                help: pane.detail.isStarred ? qsTranslate("Quillory", "Unstar") : qsTranslate("Quillory", "Star")
                onClicked: pane.detail.toggleStar()
            }
            IconButton { objectName: "copyButton"; systemName: "doc.on.doc"; help: qsTranslate("Quillory", "Copy"); onClicked: pane.workspace.copyNote(pane.detail.noteId) }
            IconButton { objectName: "deleteButton"; systemName: "trash"; help: qsTranslate("Quillory", "Delete"); onClicked: pane.workspace.deleteNote(pane.detail.noteId) }
        }
        Hairline { anchors.bottom: parent.bottom; width: parent.width }
    }

    Flickable {
        id: scroller
        visible: pane.detail.hasNote
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: body.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            x: 32
            y: 24
            width: scroller.width - 64
            spacing: 10

            Text {
                objectName: "noteTitle"
                width: parent.width
                text: pane.detail.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Tokens.textScale, Tokens.appFont(22, Font.DemiBold)
                color: Tokens.ink
            }
            Text {
                objectName: "infoLine"
                width: parent.width
                text: pane.detail.infoLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Tokens.textScale, Tokens.appFont(11.5, Font.Normal, true)
                color: Tokens.inkTertiary
            }
            Row {
                visible: pane.detail.deliveryText.length > 0
                spacing: 6
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: pane.detail.deliveryResult === "checked" ? "checkmark" : pane.detail.deliveryResult === "pasted" ? "arrow.turn.down.left" : "exclamationmark.triangle.fill"
                    size: 12
                    color: pane.detail.deliveryResult === "checked" ? Tokens.success : pane.detail.deliveryResult === "pasted" ? Tokens.inkSecondary : Tokens.warning
                }
                Text {
                    objectName: "deliveryLine"
                    text: pane.detail.deliveryText
                    textFormat: Text.PlainText
                    font: Tokens.textScale, Tokens.textStyle("caption")
                    color: Tokens.inkSecondary
                }
            }

            // Tabs, with Edit (or Cancel and Save) on the same row.
            Item {
                width: parent.width
                height: Tokens.textScale, Tokens.scaled(34)
                Row {
                    id: tabs
                    anchors.bottom: parent.bottom
                    spacing: 18
                    Repeater {
                        model: [
                            { key: "text", title: qsTranslate("Quillory", "Text") },
                            { key: "original", title: qsTranslate("Quillory", "Original") },
                            { key: "history", title: qsTranslate("Quillory", "History") }
                        ]
                        AbstractButton {
                            required property var modelData
                            objectName: "tab-" + modelData.key
                            visible: modelData.key === "text" || pane.detail.versions.length > 0
                            enabled: !pane.editing
                            height: parent.parent.height
                            Accessible.role: Accessible.PageTab
                            Accessible.name: modelData.title
                            Accessible.selected: pane.tab === modelData.key
                            Accessible.onPressAction: clicked()
                            onClicked: { pane.tab = modelData.key; pane.comparedVersion = -1 }
                            contentItem: Text {
                                text: parent.modelData.title
                                textFormat: Text.PlainText
                                verticalAlignment: Text.AlignVCenter
                                font: Tokens.textScale, Tokens.textStyle("subheadline", Font.DemiBold)
                                color: pane.tab === parent.modelData.key ? Tokens.ink : Tokens.inkTertiary
                            }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 2
                                radius: 1
                                visible: pane.tab === parent.modelData.key
                                color: Tokens.ink
                            }
                        }
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    visible: pane.tab === "text"
                    BarButton {
                        objectName: "editButton"
                        visible: !pane.editing
                        kind: "outlined"
                        barHeight: 26
                        text: qsTranslate("Quillory", "Edit")
                        onClicked: { editor.text = pane.detail.text; pane.editing = true; editor.forceActiveFocus() }
                    }
                    BarButton {
                        objectName: "rewriteButton"
                        visible: !pane.editing
                        kind: "outlined"
                        barHeight: 26
                        text: qsTranslate("Quillory", "Rewrite")
                        onClicked: pane.workspace.isRewriteOpen = !pane.workspace.isRewriteOpen
                    }
                    BarButton {
                        objectName: "cancelButton"
                        visible: pane.editing
                        kind: "outlined"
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
                Hairline { anchors.bottom: parent.bottom; width: parent.width }
            }

            // The review of a rewrite of this note: keep it, undo it, or compare the words.
            // Made only while it shows, so that its buttons never stand beside the versions' ones.
            Loader {
                objectName: "reviewBar"
                active: pane.workspace.reviewNoteId.length > 0 && pane.workspace.reviewNoteId === pane.detail.noteId
                        && pane.tab === "text" && !pane.editing
                visible: active
                width: parent.width
                sourceComponent: reviewBar
            }
            Component {
                id: reviewBar
                Rectangle {
                    width: parent ? parent.width : 0
                    height: reviewRow.implicitHeight + 16
                    radius: 10
                    color: Qt.alpha(Tokens.violet, 0.08)
                    border.width: 1
                    border.color: Qt.alpha(Tokens.violet, 0.3)
                    Row {
                        id: reviewRow
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Symbol { anchors.verticalCenter: parent.verticalCenter; name: "sparkles"; size: 13; color: Tokens.violet }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTranslate("Quillory", "Rewritten as %1").arg(pane.workspace.reviewLabel)
                            textFormat: Text.PlainText
                            font: Tokens.textScale, Tokens.textStyle("subheadline", Font.DemiBold)
                            color: Tokens.ink
                        }
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        BarButton { objectName: "undoRewrite"; kind: "plain"; barHeight: 24; text: qsTranslate("Quillory", "Undo"); onClicked: pane.workspace.undoRewrite() }
                        BarButton {
                            objectName: "compareRewrite"
                            kind: "outlined"
                            barHeight: 24
                            text: pane.workspace.reviewComparing ? qsTranslate("Quillory", "Hide changes") : qsTranslate("Quillory", "Compare")
                            onClicked: pane.workspace.toggleComparing()
                        }
                        BarButton { objectName: "keepRewrite"; kind: "primary"; barHeight: 24; text: qsTranslate("Quillory", "Keep"); onClicked: pane.workspace.keepRewrite() }
                    }
                }
            }

            // The rewritten text compared word by word with the text before.
            Flow {
                objectName: "reviewComparison"
                visible: pane.tab === "text" && !pane.editing && pane.workspace.reviewComparing
                         && pane.workspace.reviewNoteId === pane.detail.noteId
                width: parent.width
                spacing: 4
                Repeater {
                    model: parent.visible ? pane.detail.comparison(pane.workspace.reviewBeforeText) : []
                    DiffWord { required property var modelData; part: modelData }
                }
            }

            // The current text, or its editor.
            Text {
                objectName: "noteText"
                visible: pane.tab === "text" && !pane.editing
                         && !(pane.workspace.reviewComparing && pane.workspace.reviewNoteId === pane.detail.noteId)
                width: parent.width
                text: pane.detail.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeight: 1.25
                font: Tokens.textScale, Tokens.appFont(15, Font.Normal)
                color: Tokens.ink
            }
            TextArea {
                id: editor
                objectName: "editor"
                visible: pane.tab === "text" && pane.editing
                width: parent.width
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                font: Tokens.textScale, Tokens.appFont(15, Font.Normal)
                color: Tokens.ink
                background: Rectangle { radius: 8; color: Tokens.primaryAt(0.04); border.width: 1; border.color: Tokens.primaryAt(Tokens.strokeOpacity) }
                Accessible.name: qsTranslate("Quillory", "Note text")
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_S && (event.modifiers & Qt.ControlModifier)) { pane.save(); event.accepted = true }
                    else if (event.key === Qt.Key_Escape) { pane.editing = false; event.accepted = true }
                }
            }

            // The note's to-dos, ticked in place.
            Column {
                objectName: "todos"
                visible: pane.tab === "text" && !pane.editing && pane.detail.todoGroups.length > 0
                width: parent.width
                spacing: 6
                topPadding: 8
                Repeater {
                    model: pane.detail.todoGroups
                    Column {
                        id: group
                        required property var modelData
                        width: parent.width
                        spacing: 2
                        Text {
                            text: group.modelData.title
                            textFormat: Text.PlainText
                            font: Tokens.textScale, Tokens.textStyle("caption", Font.DemiBold)
                            color: Tokens.inkSecondary
                        }
                        Repeater {
                            model: group.modelData.items
                            CheckBox {
                                required property var modelData
                                objectName: "todo-" + modelData.title
                                width: group.width
                                checked: modelData.done
                                text: modelData.title
                                font: Tokens.textScale, Tokens.textStyle("body")
                                Accessible.name: modelData.title
                                onToggled: pane.detail.toggleTodo(modelData.id)
                                Accessible.onPressAction: { toggle(); toggled() }
                                Accessible.onToggleAction: { toggle(); toggled() }
                                contentItem: Text {
                                    leftPadding: parent.indicator.width + parent.spacing
                                    text: parent.text
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    verticalAlignment: Text.AlignVCenter
                                    font: parent.font
                                    color: parent.checked ? Tokens.inkTertiary : Tokens.ink
                                }
                            }
                        }
                    }
                }
            }

            Text {
                objectName: "originalText"
                visible: pane.tab === "original"
                width: parent.width
                text: pane.detail.originalText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeight: 1.25
                font: Tokens.textScale, Tokens.appFont(15, Font.Normal)
                color: Tokens.inkSecondary
            }

            // Earlier versions, newest first, each comparable with the current text.
            Column {
                visible: pane.tab === "history"
                width: parent.width
                spacing: 12
                Repeater {
                    model: pane.tab === "history" ? pane.detail.versions.slice().reverse() : []
                    Rectangle {
                        id: version
                        required property var modelData
                        required property int index
                        readonly property int versionIndex: pane.detail.versions.length - 1 - index
                        readonly property bool comparing: pane.comparedVersion === versionIndex
                        width: parent.width
                        height: versionColumn.implicitHeight + 24
                        radius: 10
                        color: "transparent"
                        border.width: 1
                        border.color: Tokens.primaryAt(Tokens.strokeOpacity)
                        Column {
                            id: versionColumn
                            x: 14; y: 12
                            width: parent.width - 28
                            spacing: 8
                            Item {
                                width: parent.width
                                height: compare.height
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: version.modelData.label + " · " + version.modelData.date
                                    textFormat: Text.PlainText
                                    font: Tokens.textScale, Tokens.textStyle("caption", Font.DemiBold)
                                    color: Tokens.inkSecondary
                                }
                                BarButton {
                                    id: compare
                                    objectName: "compare-" + version.versionIndex
                                    anchors.right: parent.right
                                    kind: "outlined"
                                    barHeight: 24
                                    text: version.comparing ? qsTranslate("Quillory", "Hide changes") : qsTranslate("Quillory", "Compare")
                                    onClicked: pane.comparedVersion = version.comparing ? -1 : version.versionIndex
                                }
                            }
                            Text {
                                visible: !version.comparing
                                width: parent.width
                                text: version.modelData.text
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: Tokens.textScale, Tokens.appFont(14, Font.Normal)
                                color: Tokens.ink
                            }
                            Flow {
                                objectName: "comparison"
                                visible: version.comparing
                                width: parent.width
                                spacing: 4
                                Repeater {
                                    model: version.comparing ? pane.detail.comparison(version.modelData.text) : []
                                    DiffWord { required property var modelData; part: modelData }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // The rewrite picker: a one-off instruction, or one of the rewrite actions.
    RewritePicker {
        objectName: "rewritePicker"
        visible: pane.workspace.isRewriteOpen && pane.detail.hasNote
        workspace: pane.workspace
        noteId: pane.detail.noteId
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
    }
}
