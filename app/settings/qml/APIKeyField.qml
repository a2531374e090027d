// A labelled key entry, masked until its eye button shows the key in clear.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

ColumnLayout {
    id: field
    property string label
    // Whose key it is, so that the field has a name of its own for the accessibility bus.
    property string service
    property string placeholder
    property string key
    property bool reveal: false
    // The field's spoken name: the label alone where it names the service already.
    readonly property string spokenName: label.indexOf(service) >= 0 ? label : service + " " + label
    signal edited(string key)
    Layout.fillWidth: true
    Layout.margins: 16
    spacing: 8

    RowLayout {
        spacing: 6
        Symbol { name: "key.fill"; size: 12; color: Tokens.primary }
        Text {
            text: field.label
            textFormat: Text.PlainText
            font: Tokens.textScale, Tokens.appFont(Tokens.textStyleSize("subheadline"), Font.DemiBold)
            color: Tokens.primary
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: entryRow.implicitHeight + 24
        radius: 10
        color: (Tokens.dark, Tokens.primaryAt(0.06))
        RowLayout {
            id: entryRow
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8
            TextField {
                id: entry
                objectName: "keyEntry"
                Layout.fillWidth: true
                text: field.key
                echoMode: field.reveal ? TextInput.Normal : TextInput.Password
                placeholderText: field.placeholder
                placeholderTextColor: Tokens.inkTertiary
                color: Tokens.ink
                font.family: "monospace"
                font.pointSize: Tokens.textStyleSize("callout")
                background: null
                padding: 0
                leftPadding: 0
                selectByMouse: true
                // Named for whose key it is, so that a screen reader tells the two key fields apart.
                // Masked, the bus reads it as a password field whose text is the mask.
                Accessible.name: field.spokenName
                onTextEdited: field.edited(text)
            }
            IconButton {
                objectName: "revealButton"
                size: 30
                systemName: field.reveal ? "eye.slash" : "eye"
                // Named for whose key it shows: the page has one for each.
                help: field.reveal ? qsTranslate("Quillory", "Hide %1").arg(field.spokenName)
                                   : qsTranslate("Quillory", "Show %1").arg(field.spokenName)
                focusPolicy: Qt.NoFocus
                onClicked: field.reveal = !field.reveal
            }
        }
    }
}
