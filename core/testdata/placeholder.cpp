// The test data store.
