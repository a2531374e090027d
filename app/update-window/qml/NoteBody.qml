// The blocks of one version's notes: headings (upper-cased, plain), bullets with their bold
// lead-in, and paragraphs, all starting 16 px in; the text can be selected and copied.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

Column {
    id: body
    property var blocks: []
    property QtObject model
    spacing: 11

    component NoteText: TextEdit {
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        selectionColor: Qt.alpha(Tokens.accent, 0.3)
        selectedTextColor: color
        onLinkActivated: (link) => body.model.openLink(link)
        HoverHandler { cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor }
    }

    Repeater {
        model: body.blocks
        Item {
            id: block
            required property var modelData
            width: body.width
            implicitHeight: modelData.kind === "bullet" ? bullet.implicitHeight
                            : modelData.kind === "heading" ? heading.implicitHeight + 4 : paragraph.implicitHeight
            height: implicitHeight

            Text {
                id: heading
                visible: block.modelData.kind === "heading"
                x: 16
                y: 4
                width: parent.width - 16
                text: block.modelData.body
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: headingFont.family
                font.pointSize: headingFont.pointSize
                font.weight: headingFont.weight
                font.letterSpacing: 0.7
                color: Tokens.inkTertiary
                readonly property font headingFont: Tokens.textScale, Tokens.appFont(10.5, Font.Normal, true)
            }
            NoteText {
                id: paragraph
                visible: block.modelData.kind === "paragraph"
                x: 16
                width: parent.width - 16
                text: visible ? block.modelData.body : ""
                font: Tokens.textScale, Tokens.appFont(12.5, Font.Normal)
                color: Tokens.inkSecondary
            }
            Item {
                id: bullet
                visible: block.modelData.kind === "bullet"
                width: parent.width
                implicitHeight: bulletText.implicitHeight
                Rectangle {
                    objectName: "bulletMarker"
                    width: 6
                    height: 6
                    radius: 1.5
                    color: Tokens.accent
                    // Its bottom edge 1 px above the first line's baseline.
                    y: (bulletLead.visible ? bulletLead.baselineOffset : bulletBody.baselineOffset) - 7
                }
                Column {
                    id: bulletText
                    x: 16
                    width: parent.width - 16
                    spacing: 2
                    NoteText {
                        id: bulletLead
                        visible: block.modelData.kind === "bullet" && block.modelData.lead.length > 0
                        width: parent.width
                        text: visible ? block.modelData.lead : ""
                        font: Tokens.textScale, Tokens.appFont(13, Font.DemiBold)
                        color: Tokens.primary
                    }
                    NoteText {
                        id: bulletBody
                        visible: block.modelData.kind === "bullet" && block.modelData.body.length > 0
                        width: parent.width
                        text: visible ? block.modelData.body : ""
                        font: Tokens.textScale, Tokens.appFont(12.5, Font.Normal)
                        color: Tokens.inkSecondary
                    }
                }
            }
        }
    }
}
