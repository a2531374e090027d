// A rounded-square symbol tile: `tileStyle` "soft" (a light tint of `tint`), "solid" (a gradient of
// `tint` with a white symbol) or "neutral" (grey); optionally a small badge at the corner.
import QtQuick
import Quillory.UiKit

Rectangle {
    id: tile
    property string systemName
    property string tileStyle: "neutral"
    property color tint: Tokens.accent
    property real size: 28
    property string badgeSystemName
    property color badgeTint: Tokens.accent
    width: size
    height: size
    radius: 0.3 * size
    color: (Tokens.dark, Tokens.iconTileFill(tileStyle, tint))
    gradient: tileStyle === "solid" ? solid : null
    Accessible.ignored: true

    Gradient {
        id: solid
        GradientStop { position: 0; color: Qt.lighter(tile.tint, 1.12) }
        GradientStop { position: 1; color: tile.tint }
    }
    Symbol {
        anchors.centerIn: parent
        name: tile.systemName
        size: 0.45 * tile.size
        color: (Tokens.dark, Tokens.iconTileSymbol(tile.tileStyle, tile.tint))
    }
    Rectangle {
        visible: tile.badgeSystemName.length > 0
        width: 0.42 * tile.size
        height: width
        radius: width / 2
        x: tile.size - width + 0.06 * tile.size
        y: tile.size - height + 0.06 * tile.size
        border.width: 1.5
        border.color: Tokens.surfaceRaised
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.lighter(tile.badgeTint, 1.12) }
            GradientStop { position: 1; color: tile.badgeTint }
        }
        Symbol { anchors.centerIn: parent; name: tile.badgeSystemName; size: 0.28 * tile.size; color: "white" }
    }
}
