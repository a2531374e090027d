// The menu-bar panel, 380 wide: the status row, the notices, the note search with its results
// (or an empty-state line), a hairline and the footer. Kept between showings of its window, which
// calls startAfresh() as it leaves the screen, so every showing starts with an empty search. Down and Up move a highlight through the results, Return
// sends the highlighted note; Escape is left to the window.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Rectangle {
    id: root
    property var panel
    property var statusRow
    width: 380
    implicitHeight: column.implicitHeight
    height: implicitHeight
    color: Tokens.surfaceRaised
    // The panel's window is a plain square that no desktop frames or shadows: an opaque hairline
    // edge keeps it apart from a window of the same colour behind it.
    border.width: 1
    border.color: Qt.tint(Tokens.surfaceRaised, Tokens.hairline)
    Accessible.role: Accessible.Pane
    Accessible.name: "Quillory"

    function handleKey(event) {
        if (event.key === Qt.Key_Down) event.accepted = root.panel.moveHighlight(1)
        else if (event.key === Qt.Key_Up) event.accepted = root.panel.moveHighlight(-1)
        else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) event.accepted = root.panel.sendHighlighted()
    }
    function startAfresh() { root.panel.startAfresh() }
    Keys.onPressed: (event) => handleKey(event)
    // Typing goes to the search field from the moment the panel has the focus.
    onActiveFocusChanged: if (activeFocus) query.forceActiveFocus()

    Shortcut { sequence: "Ctrl+O"; onActivated: root.panel.openNotes() }
    Shortcut { sequence: "Ctrl+,"; onActivated: root.panel.openSettings() }

    Column {
        id: column
        width: parent.width

        Item {
            width: parent.width
            height: statusView.implicitHeight + 24
            MenuBarStatus {
                id: statusView
                objectName: "statusRow"
                x: 12; y: 12
                width: parent.width - 24
                height: implicitHeight
                model: root.statusRow
            }
        }

        // Notices: Accessibility first, then the learned words.
        Item {
            visible: !!(root.panel && root.panel.accessibilityNotice)
            width: parent.width
            height: visible ? accessNotice.implicitHeight + 8 : 0
            Notice {
                id: accessNotice
                objectName: "accessibilityNotice"
                x: 12
                width: parent.width - 24
                height: implicitHeight
                symbol: "hand.raised"
                tint: Tokens.warning
                text: qsTranslate("Quillory", "Turn on the desktop's accessibility so Quillory can paste for you.")
                BarButton {
                    objectName: "allowButton"
                    kind: "outlined"
                    barHeight: 24
                    text: qsTranslate("Quillory", "Allow")
                    onClicked: root.panel.allowAccessibility()
                }
            }
        }
        Item {
            visible: !!(root.panel && root.panel.learnedText.length > 0)
            width: parent.width
            height: visible ? learnedNotice.implicitHeight + 8 : 0
            Notice {
                id: learnedNotice
                objectName: "learnedNotice"
                x: 12
                width: parent.width - 24
                height: implicitHeight
                symbol: "book"
                tint: Tokens.accentGradient[0]
                text: root.panel ? root.panel.learnedText : ""
                BarButton {
                    objectName: "undoLearnedButton"
                    barHeight: 24
                    text: qsTranslate("Quillory", "Undo")
                    onClicked: root.panel.undoLearned()
                }
                IconButton {
                    objectName: "dismissLearnedButton"
                    size: 22
                    systemName: "xmark"
                    help: qsTranslate("Quillory", "Dismiss")
                    onClicked: root.panel.dismissLearned()
                }
            }
        }

        // The search row.
        Item {
            width: parent.width
            height: 34 + 6
            Rectangle {
                x: 12
                width: parent.width - 24
                height: 34
                radius: 10
                color: Tokens.controlFill
                border.width: 1
                border.color: Tokens.primaryAt(query.activeFocus ? Tokens.strokeOpacity : Tokens.hairlineOpacity)
                Symbol {
                    id: glass
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: "magnifyingglass"
                    size: 12
                    color: query.activeFocus ? Tokens.primary : Tokens.inkTertiary
                }
                TextField {
                    id: query
                    objectName: "searchField"
                    focus: true
                    anchors.left: glass.right
                    anchors.leftMargin: 8
                    anchors.right: clearSearch.visible ? clearSearch.left : parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    background: null
                    padding: 0
                    leftPadding: 0
                    font: Tokens.appFont(13, Font.Normal)
                    color: Tokens.ink
                    placeholderText: root.panel ? root.panel.placeholder : ""
                    placeholderTextColor: Tokens.inkTertiary
                    Accessible.name: placeholderText
                    text: root.panel ? root.panel.query : ""
                    onTextEdited: root.panel.query = text
                    Keys.onPressed: (event) => root.handleKey(event)
                }
                IconButton {
                    id: clearSearch
                    objectName: "clearSearchButton"
                    visible: query.text.length > 0
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    size: 20
                    systemName: "xmark.circle.fill"
                    help: qsTranslate("Quillory", "Clear search")
                    focusPolicy: Qt.NoFocus
                    onClicked: root.panel.query = ""
                }
            }
        }

        // The results, or the empty-state line.
        Column {
            id: results
            objectName: "results"
            visible: !!(root.panel && root.panel.results.length > 0)
            width: parent.width
            bottomPadding: 6
            Text {
                leftPadding: 16
                topPadding: 6
                bottomPadding: 4
                text: root.panel ? root.panel.sectionTitle : ""
                font: Tokens.appFont(11.5, Font.Medium)
                color: Tokens.inkTertiary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: root.panel ? root.panel.results : []
                Item {
                    id: resultRow
                    required property var modelData
                    required property int index
                    readonly property bool active: root.panel.highlighted === index || root.panel.hovered === modelData.id
                    objectName: "result" + index
                    width: results.width
                    height: 38
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.title + ", " + modelData.time
                    function accessiblePressAction() { root.panel.openNote(modelData.id) }

                    Rectangle {
                        x: 6
                        width: parent.width - 12
                        height: parent.height
                        radius: 8
                        color: Tokens.primaryAt(Tokens.neutralFillOpacity)
                        visible: resultRow.active
                    }
                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        onEntered: root.panel.hoverEntered(resultRow.modelData.id)
                        onExited: root.panel.hoverLeft(resultRow.modelData.id)
                        onClicked: root.panel.openNote(resultRow.modelData.id)
                    }
                    Rectangle {
                        id: glyph
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18; height: 18; radius: 5
                        color: (Tokens.dark, Tokens.primaryAt(0.06))
                        Accessible.ignored: true
                        Symbol { anchors.centerIn: parent; name: "waveform"; size: 11; color: Tokens.inkSecondary }
                    }
                    Text {
                        anchors.left: glyph.right
                        anchors.leftMargin: 10
                        anchors.right: trailing.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: resultRow.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Tokens.appFont(13, Font.Normal)
                        color: Tokens.ink
                        Accessible.ignored: true
                    }
                    Item {
                        id: trailing
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        width: 78
                        height: parent.height
                        Text {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.rightMargin: resultRow.active ? 8 : 0
                            opacity: resultRow.active ? 0 : 1
                            text: resultRow.modelData.time
                            font: Tokens.appFont(11, Font.Normal, true)
                            color: Tokens.inkTertiary
                            Accessible.ignored: true
                        }
                        Row {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: resultRow.active
                            IconButton {
                                objectName: "insertButton"
                                size: 24
                                systemName: "arrow.turn.down.left"
                                help: qsTranslate("Quillory", "Insert (↵)")
                                focusPolicy: Qt.NoFocus
                                onClicked: root.panel.sendNote(resultRow.modelData.id)
                            }
                            IconButton {
                                objectName: "copyButton"
                                size: 24
                                systemName: "doc.on.doc"
                                help: qsTranslate("Quillory", "Copy")
                                focusPolicy: Qt.NoFocus
                                onClicked: root.panel.copyNote(resultRow.modelData.id)
                            }
                            IconButton {
                                objectName: "deleteButton"
                                size: 24
                                systemName: "trash"
                                help: qsTranslate("Quillory", "Delete")
                                focusPolicy: Qt.NoFocus
                                onClicked: root.panel.deleteNote(resultRow.modelData.id)
                            }
                        }
                    }
                }
            }
        }
        Text {
            objectName: "emptyState"
            visible: !results.visible
            width: parent.width
            padding: 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.panel ? root.panel.emptyText : ""
            textFormat: Text.PlainText
            font: Tokens.appFont(12.5, Font.Normal)
            color: Tokens.inkTertiary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Rectangle { width: parent.width; height: 1; color: Tokens.hairline }

        // The footer.
        Item {
            width: parent.width
            height: 42
            BarButton {
                objectName: "openButton"
                x: 6
                anchors.verticalCenter: parent.verticalCenter
                barHeight: 28
                text: qsTranslate("Quillory", "Open Quillory")
                keys: "Ctrl+O"
                onClicked: root.panel.openNotes()
            }
            Text {
                objectName: "routeLabel"
                anchors.right: settingsButton.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: root.panel ? root.panel.routeTitle : ""
                font: Tokens.appFont(11, Font.Normal)
                color: Tokens.inkTertiary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            IconButton {
                id: settingsButton
                objectName: "settingsButton"
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                size: 26
                systemName: "gearshape"
                help: qsTranslate("Quillory", "Settings (Ctrl+,)")
                onClicked: root.panel.openSettings()
            }
        }
    }

    ConfirmDelete {
        objectName: "confirmDelete"
        isMenuBarPopover: true
        slot: root.panel ? root.panel.confirmation : null
    }
}
