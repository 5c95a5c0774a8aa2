#pragma once
// What screen readers and UI tests see of a link list (and of the large
// pages' lists, which have no links): a table whose
// children are laid out as Qt lays out a table view's (the corner, the
// column headers, the row headers, then the cells row by row, so that the
// view's own focus events name the right child). A cell is named by its
// accessible text or else its shown text; a link cell is a link whose press
// action does what a click on its text does. Nothing here adds a widget or
// changes a pixel. A cell says it is invisible when its list does not show
// (a hidden page's) or it lies outside the list's viewport.

// Registers the list's accessibility with Qt (once; every link list calls it
// when built).
void InstallLinkListAccessibility();
// The same for the large pages' lists (every one calls it when built).
void InstallCustomDrawListAccessibility();
