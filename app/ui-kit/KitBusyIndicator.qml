// The kit's turning busy mark for small places (a row, a button's side): the whole item is the
// mark, in the secondary ink, so that it shows on light and dark surfaces alike.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

BusyIndicator {
    padding: 0
    palette.dark: Tokens.inkSecondary
}
